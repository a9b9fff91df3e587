// hint: Take the step out of the output line
#include <iostream>

int main()
{
    int counter;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter > 0) {
        std::cout << "Count Down = " << counter-- << std::endl;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
