// The product multiplies the multiplier by itself: a table of squares.
// says: line 12's `3 * multiplier` is `multiplier * multiplier`
#include <iostream>

int main()
{
    for (int multiplier = 1; multiplier <= 9; ++multiplier) {
        std::cout << "3 x " << multiplier << " = " << multiplier * multiplier << std::endl;
    }
    return 0;
}
