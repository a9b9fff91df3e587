// The lesson's scoresRead is called done here and starts at 0, but ++done is gone:
// the loop never ends, and the prompts flood once the input has ended.
// says: `++scoresRead;` is left out
// never: `int scoresRead = 0` is `int scoresRead`
#include <cstdio>
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int numberOfScores = 0;

    std::cout << "How many scores do you have? " << std::flush;
    if (!(std::cin >> numberOfScores)) {
        numberOfScores = 0;
    }

    int done = 0;
    while (done < numberOfScores) {
        std::cout << "Enter a score: " << std::flush;
        double score = 0.0;
        std::cin >> score;
        total += score;
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (done > 0) {
        std::cout << total / static_cast<double>(done) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
    return 0;
}
