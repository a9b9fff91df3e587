// hint: std::fixed with it
// setprecision(1) without fixed: one significant digit, in scientific notation.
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
        cin >> score;
    }
    cout << "The average is " << setprecision(1) << total / count << endl;
    return 0;
}
