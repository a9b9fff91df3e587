// stopmean: the average of scores typed until the sentinel -999.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>
#include <string>

int main()
{
    // By default the C++ streams are kept in step with C's stdio, which costs
    // extra work on every write and on every character read. This program
    // can read millions of scores, so it turns that off. std::cin stays tied
    // to std::cout, so the prompt is still flushed before every read.
    std::ios::sync_with_stdio(false);

    const std::string prompt = "Enter a score (or -999) to exit: ";
    double total = 0.0;
    int scoreCount = 0;
    double score = 0.0;

    // The first score is read before the loop, so the loop's test sees the
    // sentinel before anything is added: -999 is neither added nor counted.
    std::cout << prompt;
    std::cin >> score;

    // A failed read (the input has ended, or does not start with a number
    // that a double can hold) ends the list just as the sentinel does.
    while (std::cin && score != -999.0) {
        total += score;
        ++scoreCount;
        // An int cannot count past its largest value, so the list ends there.
        if (scoreCount == std::numeric_limits<int>::max()) {
            break;
        }
        std::cout << prompt;
        std::cin >> score;
    }

    // The loop also ends when a read fails. bad() (or an error on C's stdin,
    // which some libraries read through) means the input could not be read
    // at all: say so, and give no average.
    if (std::cin.bad() || std::ferror(stdin)) {
        std::perror("stopmean: read error");
        return 1;
    }

    // No scores, no average: show "nan". Dividing 0.0 by 0 would also give a
    // NaN, but one that common hardware makes negative, printed "-nan".
    double average = std::numeric_limits<double>::quiet_NaN();
    if (scoreCount > 0) {
        // Convert the count to double so that the division keeps its fraction.
        average = total / static_cast<double>(scoreCount);
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed << average << std::endl;

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("stopmean: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
