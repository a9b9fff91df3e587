// hint: start the counter at 1
#include <iostream>
using namespace std;

int main()
{
    for (int multiplier = 0; multiplier < 9; multiplier++)
        cout << "3 x " << multiplier << " = " << 3 * multiplier << endl;
    return 0;
}
