// Every score is asked for and added, but the count is never made larger, so the
// program's own test for no scores prints nan.
// says: Your program asked for every score, yet its average is nan
// never: stopped asking after the first score
#include <iomanip>
#include <iostream>

int main()
{
    double sum = 0;
    int howMany = 0;
    for (;;) {
        double value = 0;
        std::cout << "Enter a score (or -999) to exit: ";
        std::cin >> value;
        if (!std::cin || value == -999) {
            break;
        }
        sum += value;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(1);
    if (howMany == 0) {
        std::cout << "nan" << std::endl;
    }
    else {
        std::cout << sum / howMany << std::endl;
    }
    return 0;
}
