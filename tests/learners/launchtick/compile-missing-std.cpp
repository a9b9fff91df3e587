// No std:: anywhere.
// says: Line 9: cout is not known by that name: it is std::cout
// says: more errors.
#include <iostream>

int main()
{
    int counter = 0;
    cout << "Enter a starting value for the count down: ";
    cin >> counter;
    while (counter > 0) {
        cout << "Count Down = " << counter << endl;
        --counter;
    }
    cout << "BLAST OFF!!!" << endl;
    return 0;
}
