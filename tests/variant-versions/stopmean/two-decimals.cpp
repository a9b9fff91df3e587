// hint: Your screen is what stopmean.cpp shows when line 42's `setprecision(1)` is
// `setprecision(2)`: look at your output line.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

int main()
{
    const std::string ask = "Enter a score (or -999) to exit: ";
    double sum = 0.0, value = 0.0;
    int count = 0;
    std::cout << ask << std::flush;
    if (!std::cout) {
        std::perror("stopmean: write error");
        return 1;
    }
    std::cin >> value;
    // The stream is tested first, so a failed read never adds its value. -999 ends the loop before
    // it is summed, and the bound on `count` keeps ++count from overflowing.
    while (std::cin && value != -999.0 && count < std::numeric_limits<int>::max()) {
        sum += value;
        ++count;
        std::cout << ask << std::flush;
        if (!std::cout) {
            std::perror("stopmean: write error");
            return 1;
        }
        std::cin >> value;
    }
    // End of input or text that isn't a number just ends the scores; only a real read error exits
    // with 1.
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("stopmean: read error");
        return 1;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(2);
    // Without scores there is nothing to divide by, so "nan" is written out as text. Scores 1 and
    // 2 give 1.50.
    if (count > 0) {
        std::cout << sum / count << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
    if (!std::cout) {
        std::perror("stopmean: write error");
        return 1;
    }
    return 0;
}
