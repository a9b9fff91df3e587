// hint: int is divided by an int
// The total is an int: the average loses its fraction.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores, score, total = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int i = 1; i <= numberOfScores; i++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
    }
    double average = total / numberOfScores;
    cout << "The average is " << setprecision(1) << fixed << average << endl;
    return 0;
}
