// The total is declared again inside the loop: each pass adds to a new total that
// starts at 0, and the total that is averaged stays 0.
// says: written above it, inside the loop: look at your loop's body
// never: is `total += total`
// tallymean: a loop that reads as many scores as you say, then prints their average.
// The loop runs once for each score, so it knows its end before it starts.
#include <cstdio>
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int numberOfScores = 0;

    std::cout << "How many scores do you have? " << std::flush; // flush: show it before waiting
    if (!std::cout) {
        std::perror("tallymean: write error"); // the question could not be shown: stop
        return 1;
    }
    if (!(std::cin >> numberOfScores)) {
        numberOfScores = 0; // no whole number that fits in an int: no scores
    }

    // scoresRead counts from 0, so it never passes numberOfScores, even at
    // the largest int. A count of 0 or less makes no pass.
    int scoresRead = 0;
    while (scoresRead < numberOfScores) {
        double total = 0.0;
        std::cout << "Enter a score: " << std::flush;
        if (!std::cout) {
            std::perror("tallymean: write error"); // the prompt could not be shown: stop
            return 1;
        }
        double score = 0.0;
        if (!(std::cin >> score)) {
            break; // the input has ended or is not a number: stop reading
        }
        total += score;
        ++scoresRead;
    }

    // The input could not be read at all, not merely ended: say so, and give no average.
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("tallymean: read error");
        return 1;
    }

    // The average of the scores actually read.
    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (scoresRead > 0) {
        // static_cast<double> shows that the int count is turned into a double here.
        std::cout << total / static_cast<double>(scoresRead) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl; // no scores: nothing to average, "not a number"
    }

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("tallymean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
