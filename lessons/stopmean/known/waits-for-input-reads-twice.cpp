// hint: every second score
// Reads in the loop's test and again at the end of its body: two reads a pass.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score, total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    while (cin >> score && score != -999) {
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
