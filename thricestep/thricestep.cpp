// thricestep: the table of 3 with a counted loop.
// The for loop's header holds all of the counting: the start, the test and the step.
#include <cstdio>
#include <iostream>

int main()
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
    }

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("thricestep: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
