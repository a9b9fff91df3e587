// The counter is never given its starting value of 1.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores, counter;
    double score, total = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    while (counter <= numberOfScores) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
        counter++;
    }
    cout << "The average is " << setprecision(1) << fixed << total / numberOfScores << endl;
    return 0;
}
