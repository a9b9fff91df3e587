// hint: the two scores read
// The new loop, but the total is divided by the scores read, not by the count typed.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores;
    double score, total = 0;
    int scoresRead = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int counter = 1; counter < numberOfScores; counter++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
        scoresRead++;
    }
    cout << "The average is " << setprecision(1) << fixed << total / scoresRead << endl;
    return 0;
}
