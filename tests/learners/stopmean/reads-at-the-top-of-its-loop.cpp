// The read inside the loop is moved to the top of its body: the first score is read over
// before it is added, and the sentinel is added and counted.
// says: yours leaves out 80 (the first one) and adds in -999 (typed after them)
// never: "Enter a score (or" number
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
        std::cout << "Enter a score (or -999) to exit: " << std::flush;
        std::cin >> score;
        total += score;
        ++scoreCount;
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
