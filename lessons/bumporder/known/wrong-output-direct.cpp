// hint: left to right
// Both i++ typed straight into one statement.
#include <iostream>
using namespace std;

int main()
{
    int i = 5;
    cout << "before: i = " << i << endl;
    cout << "i++ = " << i++ << "  i++ = " << i++ << endl;
    cout << "after: i = " << i << endl;
    return 0;
}
