// The total is an int: each score's fraction and the average's are lost, though the
// average is printed with the answer's fixed and setprecision(1).
// says: a whole number, with no fraction
// never: precision of 0
#include <iomanip>
#include <iostream>
using namespace std;

int main()
{
    int count;
    int sum = 0;
    double s;
    cout << "How many scores do you have? ";
    cin >> count;
    for (int k = 1; k < count; k++) {
        cout << "Enter a score: ";
        cin >> s;
        sum += s;
    }
    cout << "The average is " << setprecision(1) << fixed << sum / count << endl;
}
