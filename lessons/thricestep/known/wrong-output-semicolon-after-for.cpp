// hint: semicolon right after for
#include <iostream>
using namespace std;

int main()
{
    int i;
    for (i = 1; i <= 9; i++);
    {
        cout << "3 x " << i << " = " << 3 * i << endl;
    }
    return 0;
}
