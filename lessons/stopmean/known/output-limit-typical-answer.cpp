// level: all
// stopmean written the plain, typical way: right in every lesson case. It does
// not test its read, so once the input has ended (an edge case) it prompts for
// ever, until the output limit.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score, total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score != -999) {
        total = total + score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
