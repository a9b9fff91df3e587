// fails: three-scores, fails: word-first
// Clears the screen, names the window and beeps at the end: escape
// sequences and a bell that no case expects.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    cout << "\033[2J\033[1;1H";
    cout << "\033]0;Average of scores\007";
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
    cout << "The average is " << setprecision(1) << fixed << total / count << '\a' << endl;
    return 0;
}
