// The total is set back to 0.0 at the top of the loop, so only the last score is summed.
// says: line 26's `total += score;` has `total = 0.0;` written above it, inside the loop
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;

    std::cout << "Enter a score (or -999) to exit: " << std::flush;
    std::cin >> score;
    while (std::cin && score != -999.0) {
        total = 0.0;
        total += score;
        ++scoreCount;
        std::cout << "Enter a score (or -999) to exit: " << std::flush;
        std::cin >> score;
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (scoreCount > 0) {
        std::cout << total / static_cast<double>(scoreCount) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
    return 0;
}
