// An unsigned counter, whose >= 0 is always true: it reads once, then counts down past 0 for ever.
// says: Your "Count Down" lines go on past 1:
// says: , 0, 4294967295, 4294967294,
// says: Your program read all that was typed, then wrote on and on without waiting for more
// never: read fails
// never: std::cin >> score
#include <iostream>

int main()
{
    unsigned int counter = 0;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter >= 0) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
