// hint: did not start at 0
// total is never given a starting value: it starts with whatever its memory held.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores;
    double score, total;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int i = 1; i <= numberOfScores; i++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / numberOfScores << endl;
    return 0;
}
