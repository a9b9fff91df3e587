// The loop stops at 999, not at -999: at -999 it asks for another score and waits.
// says: line 25's `score != -999.0` is `score != 999.0`
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;

    std::cout << "Enter a score (or -999) to exit: " << std::flush;
    std::cin >> score;
    while (std::cin && score != 999.0) {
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
