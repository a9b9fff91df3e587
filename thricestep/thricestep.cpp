// thricestep: the table of 3 with a counted loop.
//
// The for loop's header holds all of the counting: where the counter starts,
// how long the loop goes on, and how the counter steps after each pass.
#include <cstdio>
#include <iostream>

int main()
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
    }

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("thricestep: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
