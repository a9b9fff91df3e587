// hint: third score
// The loop is left as in the lesson: it still reads every score.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores;
    double score, total = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int counter = 1; counter <= numberOfScores; counter++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / numberOfScores << endl;
    return 0;
}
