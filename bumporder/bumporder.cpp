// bumporder: one statement that applies two postfix increments to i.
//
// The middle line shows the values you get when the statement's increments
// run from the rightmost operand to the leftmost before anything is printed:
// the right i++ gives 5 and leaves 6, then the left i++ gives 6 and leaves 7.
// C++17 evaluates a chain of << from left to right, so writing
// `std::cout << i++ << i++` would print 5 and then 6; taking each value into a
// named variable first, right to left, makes the order plain to see.
#include <cstdio>
#include <iostream>

int main()
{
    int i = 5;

    std::cout << "before: i = " << i << std::endl;

    const int rightValue = i++;
    const int leftValue = i++;
    std::cout << "i++ = " << leftValue << "  i++ = " << rightValue << std::endl;

    std::cout << "after: i = " << i << std::endl;

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("bumporder: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
