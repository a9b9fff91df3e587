// hint: far more than the case expects
// The loop writes the prompt but forgets to read.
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
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
