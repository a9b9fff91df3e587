// hint: read over at the top
// The read moved to the top of the loop, but the one before the loop is still there.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score = 0, total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score != -999) {
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
        total += score;
        count++;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
