// Written anew: the average is worked out before the loop has added any score, so it is
// always 0.0. Its screen is also what a total declared again inside the loop shows, but
// this program has no such line.
// says: is what a total of no typed number gives
// never: written above it, inside the loop
// never: is left out
#include <iomanip>
#include <iostream>

int main()
{
    int howMany = 0;
    double sum = 0.0;
    std::cout << "How many scores do you have? ";
    std::cin >> howMany;
    double mean = 0.0;
    if (howMany > 0) {
        mean = sum / howMany;
    }
    for (int k = 0; k < howMany; k++) {
        double s;
        std::cout << "Enter a score: ";
        std::cin >> s;
        sum = sum + s;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(1);
    if (howMany > 0) {
        std::cout << mean << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
}
