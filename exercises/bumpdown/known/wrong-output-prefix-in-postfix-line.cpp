// The postfix line is written with the prefix --, so it shows the values
// after the step, not before it.
#include <iostream>
using namespace std;

int main()
{
    int myInt = 5;
    double myDouble = 3.14;

    cout << "Before: myInt = " << myInt << "   myDouble = " << myDouble << endl;
    --myInt;
    --myDouble;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;

    cout << "Prefix: myInt = " << --myInt << "   myDouble = " << --myDouble << endl;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;

    cout << "Postfix: myInt = " << --myInt << "   myDouble = " << --myDouble << endl;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;
    return 0;
}
