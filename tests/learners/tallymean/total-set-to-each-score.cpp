// The step is typed =+ for +=, so the total is only the last score.
// says: line 34's `total += score` is `total =+ score`
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int numberOfScores = 0;

    std::cout << "How many scores do you have? " << std::flush;
    std::cin >> numberOfScores;

    int scoresRead = 0;
    while (scoresRead < numberOfScores) {
        std::cout << "Enter a score: " << std::flush;
        double score = 0.0;
        if (!(std::cin >> score)) {
            break;
        }
        total =+ score;
        ++scoresRead;
    }

    std::cout << "The average is " << std::setprecision(1) << std::fixed;
    if (scoresRead > 0) {
        std::cout << total / static_cast<double>(scoresRead) << std::endl;
    }
    else {
        std::cout << "nan" << std::endl;
    }
    return 0;
}
