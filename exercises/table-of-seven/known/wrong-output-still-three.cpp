// hint: the table of 3
#include <iostream>
using namespace std;

int main()
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier)
    {
        cout << "3 x " << multiplier << " = " << 3 * multiplier << endl;
    }
    return 0;
}
