// stopmean: a loop that reads scores until the sentinel -999, then prints their average.
// The first read comes before the loop, so the sentinel is never added or counted.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

int main()
{
    std::ios::sync_with_stdio(false); // faster input and output, for long lists

    const std::string prompt = "Enter a score (or -999) to exit: ";
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;

    // std::cin shows (flushes) each prompt before it waits for a score.
    std::cout << prompt;
    std::cin >> score;
    while (std::cin && score != -999.0) { // a read that fails also ends the list
        total += score;
        ++scoreCount;
        if (scoreCount == std::numeric_limits<int>::max()) {
            break; // an int cannot count any further
        }
        std::cout << prompt;
        std::cin >> score;
    }

    // The input could not be read at all, not merely ended: say so, and give
    // no average. (Some libraries keep that error in C's stdin, so ask it too.)
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("stopmean: read error");
        return 1;
    }

    // With no scores there is nothing to average: print nan, "not a number".
    double average = std::numeric_limits<double>::quiet_NaN();
    if (scoreCount > 0) {
        // The count becomes a double first, so the division keeps its fraction.
        average = total / static_cast<double>(scoreCount);
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed << average << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("stopmean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
