// The loop's } is missing.
// says: Line 16: the program ends before every { has its }
// says: The compiler's first error: "expected
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter > 0) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
