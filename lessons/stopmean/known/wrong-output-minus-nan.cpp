// hint: write nan yourself, level: all
// Stops at the end of the input too, but with no score it divides 0 by 0: -nan.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score, total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (cin && score != -999) {
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    double average = total / count;
    cout << "The average is " << setprecision(1) << fixed << average << endl;
    return 0;
}
