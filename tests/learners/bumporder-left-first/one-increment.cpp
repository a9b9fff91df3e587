// The left-hand value is taken first, as asked, but the second value is i itself:
// its i++ is missing, so i ends one short.
// says: a step whose value is used is left out
// never: prints another variable
#include <iostream>
using namespace std;

int main()
{
    int i = 5;
    cout << "before: i = " << i << endl;
    const int a = i++;
    const int b = i;
    cout << "i++ = " << a << "  i++ = " << b << endl;
    cout << "after: i = " << i << endl;
}
