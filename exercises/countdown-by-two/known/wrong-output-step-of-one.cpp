// hint: a line is written after a step of 1
#include <iostream>
using namespace std;

int main()
{
    int counter;
    cout << "Enter a starting value for the count down: ";
    cin >> counter;
    while (counter > 0) {
        cout << "Count Down = " << counter << endl;
        counter--;
    }
    cout << "BLAST OFF!!!" << endl;
    return 0;
}
