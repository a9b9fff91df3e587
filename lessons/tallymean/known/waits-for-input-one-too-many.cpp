// Counts from 0 to numberOfScores: one read too many.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores;
    double score, total = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int i = 0; i <= numberOfScores; i++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / numberOfScores << endl;
    return 0;
}
