// hint: Print first, then add 1
#include <iostream>
using namespace std;

int main()
{
    int multiplier = 1;
    while (multiplier <= 9) {
        multiplier++;
        cout << "3 x " << multiplier << " = " << 3 * multiplier << endl;
    }
    return 0;
}
