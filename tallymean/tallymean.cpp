// tallymean: the average of a number of scores that the user states first.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>

int main()
{
    // By default the C++ streams are kept in step with C's stdio, which costs
    // extra work on every write and on every character read. This program
    // can read millions of scores, so it turns that off. std::cin stays tied
    // to std::cout, so the prompt is still flushed before every read.
    std::ios::sync_with_stdio(false);

    double total = 0.0;
    int numberOfScores = 0;

    std::cout << "How many scores do you have? ";
    // A failed read (the input has ended, is not a whole number, or holds
    // one too large or too small for an int) counts as no scores at all.
    if (!(std::cin >> numberOfScores)) {
        numberOfScores = 0;
    }

    // Counting the scores read from 0 and testing before each pass means the
    // counter never has to go past numberOfScores, even when that is the
    // largest int. A count of 0 or less makes no pass at all.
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

    // The loop also ends when a read fails. bad() (or an error on C's stdin,
    // which some libraries read through) means the input could not be read
    // at all: say so, and give no average.
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("tallymean: read error");
        return 1;
    }

    // Average the scores actually read. With none there is no average: show
    // "nan". Dividing 0.0 by 0 would print "-nan" on common hardware, and by
    // a negative count "-0.0".
    double average = std::numeric_limits<double>::quiet_NaN();
    if (scoresRead > 0) {
        // Convert the count to double so that the division keeps its fraction.
        average = total / static_cast<double>(scoresRead);
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed << average << std::endl;

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("tallymean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
