// hint: score == -999
// Tests for the sentinel with = instead of ==: the loop stops after the first read.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score, total = 0;
    int count = 0;
    while (true) {
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
        if (score = -999)
            break;
        total += score;
        count++;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
