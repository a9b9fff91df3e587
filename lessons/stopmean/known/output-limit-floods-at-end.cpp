// hint: test the read too, level: all
// The loop tests the sentinel but not the read: once the input has ended,
// every read fails at once and the prompt is written for ever.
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
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
