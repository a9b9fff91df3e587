// hint: counted where two were typed
// No read before the loop: the starting 0 is added and counted as a score.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score = 0, total = 0;
    int count = 0;
    while (score != -999) {
        total = total + score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
