// The prompt in single quotes, never closed.
// says: Line 8: a text is in single quotes
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << 'Enter a starting value for the count down: ;
    std::cin >> counter;
    while (counter > 0) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
