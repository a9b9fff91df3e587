// hint: start the counter at 1
#include <iostream>
using namespace std;

int main()
{
    int multiplier = 0;
    while (multiplier <= 9) {
        cout << "3 x " << multiplier << " = " << 3 * multiplier << endl;
        ++multiplier;
    }
    return 0;
}
