// tally-one-short: tallymean whose loop counts from 1 but tests with <.
#include <iomanip>
#include <iostream>

int main()
{
    double total = 0.0;
    int numberOfScores = 0;
    std::cout << "How many scores do you have? ";
    std::cin >> numberOfScores;
    for (int counter = 1; counter < numberOfScores; ++counter) {
        double score = 0.0;
        std::cout << "Enter a score: ";
        std::cin >> score;
        total += score;
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed
              << total / static_cast<double>(numberOfScores) << std::endl;
    return 0;
}
