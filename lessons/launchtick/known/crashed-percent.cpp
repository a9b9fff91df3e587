// Divides by the counter once the countdown has brought it to 0.
#include <iostream>
using namespace std;

int main()
{
    int counter;
    cout << "Enter a starting value for the count down: ";
    cin >> counter;
    int start = counter;
    while (counter > 0) {
        cout << "Count Down = " << counter << endl;
        counter--;
    }
    cout << "BLAST OFF!!!" << endl;
    return start / counter;
}
