// hint: the loop ended before its body ever ran
// The loop goes on while the score is the sentinel: after the first score it never runs.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score = 0, total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score == -999) {
        total += score;
        count++;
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
