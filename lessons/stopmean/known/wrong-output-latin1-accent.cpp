// Saved by an editor in Latin-1: the accented letter is one byte, not UTF-8.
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
    cout << "The average is " << setprecision(1) << fixed << total / count << " (moyenne calculée)" << endl;
    return 0;
}
