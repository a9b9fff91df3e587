// hint: asked for every score, yet its average is nan
// The count is never made larger, and a count of 0 prints nan: every average is nan.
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
        total += score;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << fixed;
    if (count > 0) {
        cout << total / count << endl;
    }
    else {
        cout << "nan" << endl;
    }
    return 0;
}
