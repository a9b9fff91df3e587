// hint: counted where two were typed
// Keeps the sentinel out of the total, but still counts it.
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    double score = 0, total = 0;
    int count = 0;
    while (score != -999) {
        cout << "Enter a score (or -999) to exit: ";
        cin >> score;
        if (score != -999)
            total += score;
        count++;
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
