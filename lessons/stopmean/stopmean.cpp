// stopmean: a loop that reads scores until the sentinel -999, then prints their average.
// The first read comes before the loop, so the sentinel is never added or counted.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

int main()
{
    const std::string prompt = "Enter a score (or -999) to exit: ";
    const int largestCount = std::numeric_limits<int>::max();
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;

    std::cout << prompt << std::flush; // flush: show the prompt before waiting
    if (!std::cout) {
        std::perror("stopmean: write error"); // the prompt could not be shown: stop
        return 1;
    }
    std::cin >> score;

    // A read that fails also ends the list, and an int can count no further than largestCount.
    while (std::cin && score != -999.0 && scoreCount < largestCount) {
        total += score;
        ++scoreCount;
        std::cout << prompt << std::flush;
        if (!std::cout) {
            std::perror("stopmean: write error"); // the prompt could not be shown: stop
            return 1;
        }
        std::cin >> score;
    }

    // The input could not be read at all, not merely ended: say so, and give no average.
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("stopmean: read error");
        return 1;
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (scoreCount > 0) {
        // static_cast<double> shows that the int count is turned into a double here.
        std::cout << total / static_cast<double>(scoreCount) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl; // no scores: nothing to average, "not a number"
    }

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("stopmean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
