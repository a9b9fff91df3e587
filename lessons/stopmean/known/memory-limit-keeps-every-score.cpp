// hint: kept asking for memory
// Each score is kept in a vector, but the loop never reads the next one.
#include <iomanip>
#include <iostream>
#include <vector>
using namespace std;

int main()
{
    vector<double> scores;
    double score;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score != -999) {
        scores.push_back(score);
    }
    double total = 0;
    for (double each : scores) {
        total += each;
    }
    cout << "The average is " << setprecision(1) << fixed << total / scores.size() << endl;
    return 0;
}
