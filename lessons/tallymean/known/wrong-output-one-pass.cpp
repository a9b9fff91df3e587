// hint: one pass where it should make three
// The loop stops two short of the count: of three scores it asks for one.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int numberOfScores;
    double score, total = 0;
    cout << "How many scores do you have? ";
    cin >> numberOfScores;
    for (int i = 2; i < numberOfScores; i++) {
        cout << "Enter a score: ";
        cin >> score;
        total += score;
    }
    cout << "The average is " << setprecision(1) << fixed << total / numberOfScores << endl;
    return 0;
}
