// The step is written at the top of the loop as well as at its end: it counts down by two.
// says: line 21's `std::cout << "Count Down = " << counter << std::endl;` has line 22's `--counter;` written again above it
#include <iostream>

int main()
{
    int counter = 0;

    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;

    while (counter > 0) {
        --counter;
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }

    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
