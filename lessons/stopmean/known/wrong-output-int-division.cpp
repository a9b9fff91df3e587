// hint: int is divided by an int
// Keeps the total and the count in ints: the average loses its fraction.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score;
    int total = 0, count = 0;
    cout << "Enter a score (or -999) to exit: ";
    cin >> score;
    while (score != -999) {
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
    }
    double average = total / count;
    cout << "The average is " << setprecision(1) << fixed << average << endl;
    return 0;
}
