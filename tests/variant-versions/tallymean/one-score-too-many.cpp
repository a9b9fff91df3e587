// hint: Your screen is what tallymean.cpp shows when line 24's `scoresRead < numberOfScores` is
// `scoresRead <= numberOfScores`: look at your loop's test.
#include <cstdio>
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int scores = 0;
    std::cout << "How many scores do you have? " << std::flush;
    if (!std::cout) {
        std::perror("tallymean: write error");
        return 1;
    }
    if (!(std::cin >> scores)) {
        // The stream stays failed after this, so the loop prompts once, its read fails and the
        // result is "nan".
        scores = 0;
    }
    // Declared outside the loop because it is the divisor afterwards.
    int read = 0;
    // With `scores` 2 the body runs for `read` 0, 1 and 2, which makes three prompts; a negative
    // count gives none.
    for (; read <= scores; ++read) {
        std::cout << "Enter a score: " << std::flush;
        if (!std::cout) {
            std::perror("tallymean: write error");
            return 1;
        }
        double score = 0.0;
        if (!(std::cin >> score)) {
            // Leaving here skips ++read, so `read` counts just the scores that were added to
            // `total`.
            break;
        }
        total += score;
    }
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("tallymean: read error");
        return 1;
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (read > 0) {
        std::cout << total / static_cast<double>(read) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
    if (!std::cout) {
        std::perror("tallymean: write error");
        return 1;
    }
    return 0;
}
