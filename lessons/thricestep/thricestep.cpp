// thricestep: the table of 3 with a for loop.
// A for loop keeps its start, its test and its step together in its header.
#include <cstdio>
#include <iostream>

int main()
{
    // start: multiplier = 1
    // test, before every pass: multiplier <= 9
    // step, after every pass: ++multiplier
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
