// sentinel-in-total: stopmean that reads at the top of its loop, so the
// sentinel is added and counted before the test can stop it.
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;
    while (score != -999.0) {
        std::cout << "Enter a score (or -999) to exit: ";
        std::cin >> score;
        total += score;
        ++scoreCount;
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed
              << total / static_cast<double>(scoreCount) << std::endl;
    return 0;
}
