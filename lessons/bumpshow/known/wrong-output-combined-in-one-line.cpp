// hint: one at a time
// The Combined lines typed straight into one statement each.
#include <iostream>
using namespace std;

int main()
{
    int myInt = 5;
    double myDouble = 3.14;

    cout << "Before: myInt = " << myInt << "   myDouble = " << myDouble << endl;
    ++myInt;
    ++myDouble;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;

    cout << "Prefix: myInt = " << ++myInt << "   myDouble = " << ++myDouble << endl;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;

    cout << "Postfix: myInt = " << myInt++ << "   myDouble = " << myDouble++ << endl;
    cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << endl << endl;

    cout << "Combined: myInt++ = " << myInt++ << "   ++myInt = " << ++myInt << endl;
    cout << "After: myInt = " << myInt << endl << endl;

    cout << "Combined: ++myInt = " << ++myInt << "   myInt++ = " << myInt++ << endl;
    cout << "After: myInt = " << myInt << endl << endl;

    cout << "Combined: myInt = " << myInt << "   myInt++ = " << myInt++ << endl;
    cout << "After: myInt = " << myInt << endl << endl;

    cout << "Combined: myInt = " << myInt << "   ++myInt = " << ++myInt << endl;
    cout << "After: myInt = " << myInt << endl << endl;

    cout << "Combined: myInt = " << myInt << "   (++myInt)++ = " << (++myInt)++ << endl;
    cout << "After: myInt = " << myInt << endl << endl;
    return 0;
}
