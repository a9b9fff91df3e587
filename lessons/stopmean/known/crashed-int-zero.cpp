// hint: divided an int by zero
// The scores and their average are ints, and no score means a division by zero.
#include <iostream>
using namespace std;

int main()
{
    int score, total = 0, count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score != -999) {
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    cout << "The average is " << total / count << endl;
    return 0;
}
