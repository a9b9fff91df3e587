// hint: move ++multiplier; above the output line
#include <iostream>
using namespace std;

int main()
{
    int multiplier = 1;
    while (multiplier <= 9) {
        cout << "3 x " << multiplier << " = " << 3 * multiplier << endl;
        multiplier++;
    }
    return 0;
}
