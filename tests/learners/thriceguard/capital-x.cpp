// The text has a capital X where the lesson has x.
// says: has the text "X" where the expected line has "x"
// thriceguard: the table of 3 with a while loop.
// A while loop's header holds only its test: the start comes before it, the step inside it.
#include <cstdio>
#include <iostream>

int main()
{
    int multiplier = 1;       // start: multiplier = 1
    while (multiplier <= 9) { // test, before every pass: multiplier <= 9
        std::cout << "3 X " << multiplier << " = " << 3 * multiplier << std::endl;
        ++multiplier; // step, after every pass: ++multiplier (forget it and the loop never ends)
    }

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("thriceguard: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
