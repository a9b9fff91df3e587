// countdown-step-first: launchtick with the step moved above the print.
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter > 0) {
        --counter;
        std::cout << "Count Down = " << counter << std::endl;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
