// The total is printed as the average, not divided by the count.
// says: is 80 + 85 + -999, not divided
// never: Compare your line with the expected one
#include <iomanip>
#include <iostream>

int main()
{
    double sum = 0;
    int n = 0;
    double value = 0;
    while (value != -999) {
        std::cout << "Enter a score (or -999) to exit: ";
        std::cin >> value;
        sum = sum + value;
        n++;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(1) << sum << std::endl;
}
