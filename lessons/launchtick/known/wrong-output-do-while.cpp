// hint: do ... while
#include <iostream>
using namespace std;

int main()
{
    int counter;
    cout << "Enter a starting value for the count down: ";
    cin >> counter;
    do {
        cout << "Count Down = " << counter << endl;
        counter = counter - 1;
    } while (counter > 0);
    cout << "BLAST OFF!!!" << endl;
    return 0;
}
