// counter > 1: the countdown stops at 2.
// says: Your "Count Down" lines stop at 2, the expected ones at 1.
// says: One line is missing, after line 1: "Count Down = 1".
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter > 1) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
