// table-of-seven: thricestep's loop, printing the table of 7.
#include <iostream>

int main()
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier) {
        std::cout << "7 x " << multiplier << " = " << 7 * multiplier << std::endl;
    }
    return 0;
}
