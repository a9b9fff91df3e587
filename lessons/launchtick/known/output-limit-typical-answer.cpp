// level: all
// launchtick written the plain, typical way: right in every lesson case. It
// does not test its read, so a number too large for an int (an edge case)
// counts down from the largest int, until the output limit.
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
