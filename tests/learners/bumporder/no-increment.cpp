// No increment at all: the two values are worked out from i, which stays 5.
// never: `const int leftValue = i--`
// bumporder: one line that applies i++ twice, and the order in which that happens.
// The right-hand i++ goes first (gives 5, leaves 6), then the left-hand one (gives 6, leaves 7).
#include <cstdio>
#include <iostream>

int main()
{
    int i = 5;

    std::cout << "before: i = " << i << std::endl;

    // Each i++ gives the value i had just before it adds 1. Here both
    // increments happen before the line is printed, the right-hand one
    // first, so the values are taken one by one, right to left.
    const int rightValue = i;
    const int leftValue = i + 1;
    std::cout << "i++ = " << leftValue << "  i++ = " << rightValue << std::endl;

    // Typed straight into one line, `std::cout << i++ << "  i++ = " << i++`
    // prints 5 and then 6: C++17 runs a chain of << from left to right.
    // Before C++17 that line was undefined behaviour, and GCC still warns
    // about it (-Wsequence-point). The rule: never change a variable twice
    // in the same statement.

    std::cout << "after: i = " << i << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("bumporder: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
