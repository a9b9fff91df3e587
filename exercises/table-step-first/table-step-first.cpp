// table-step-first: thriceguard with the step moved above the print.
#include <iostream>

int main()
{
    int multiplier = 1;
    while (multiplier <= 9) {
        ++multiplier;
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
    }
    return 0;
}
