// countdown-by-two: launchtick with a step of 2.
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> counter;
    while (counter > 0) {
        std::cout << "Count Down = " << counter << std::endl;
        counter -= 2;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
