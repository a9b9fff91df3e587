// thriceguard: the table of 3 with a condition-tested loop.
// The while loop's header holds only the test; the counter is set before it and stepped inside.
#include <cstdio>
#include <iostream>

int main()
{
    int multiplier = 1;

    while (multiplier <= 9) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
        ++multiplier; // forget this step and the loop never ends
    }

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("thriceguard: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
