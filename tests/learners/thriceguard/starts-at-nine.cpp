// The multiplier starts at the last value instead of 1: only one line is shown.
// says: line 8's `int multiplier = 1` is `int multiplier = 9`
#include <iostream>

int main()
{
    int multiplier = 9;
    while (multiplier <= 9) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
        ++multiplier;
    }
    return 0;
}
