// tallymean: a loop that reads as many scores as you say, then prints their average.
// The loop runs once for each score, so it knows its end before it starts.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>

int main()
{
    std::ios::sync_with_stdio(false); // faster input and output, for long lists

    double total = 0.0;
    int numberOfScores = 0;

    // std::cin shows (flushes) each prompt before it waits for a number.
    std::cout << "How many scores do you have? ";
    if (!(std::cin >> numberOfScores)) {
        numberOfScores = 0; // no whole number that fits in an int: no scores
    }

    // Counting the scores read from 0 means the counter never passes
    // numberOfScores, even at the largest int. 0 or less makes no pass.
    int scoresRead = 0;
    while (scoresRead < numberOfScores) {
        std::cout << "Enter a score: ";
        double score = 0.0;
        if (!(std::cin >> score)) {
            break; // the input has ended or is not a number: stop reading
        }
        total += score;
        ++scoresRead;
    }

    // The input could not be read at all, not merely ended: say so, and give
    // no average. (Some libraries keep that error in C's stdin, so ask it too.)
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("tallymean: read error");
        return 1;
    }

    // Average the scores actually read. With none there is nothing to
    // average: print nan, "not a number".
    double average = std::numeric_limits<double>::quiet_NaN();
    if (scoresRead > 0) {
        // The count becomes a double first, so the division keeps its fraction.
        average = total / static_cast<double>(scoresRead);
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed << average << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("tallymean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
