// Each score's prompt ends its line, so each score is typed on the line below it.
// says: line 25's `std::flush` is `std::endl`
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
        std::cout << "Enter a score: " << std::endl;
        double score = 0.0;
        if (!(std::cin >> score)) {
            break;
        }
        total += score;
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
