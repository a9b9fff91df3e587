// thriceguard: the table of 3 with a condition-tested loop.
//
// The while loop's header holds only the test. The counter is set before the
// loop and stepped by the last statement of its body; forget that step and
// the loop never ends.
#include <cstdio>
#include <iostream>

int main()
{
    int multiplier = 1;

    while (multiplier <= 9) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
        ++multiplier;
    }

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("thriceguard: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
