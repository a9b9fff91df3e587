// The total is set to 0 on each pass: the average is the last score's share.
// says: first difference: line 4, column 16
// never: double total = 0;
#include <iomanip>
#include <iostream>

int main()
{
    int numberOfScores = 0;
    std::cout << "How many scores do you have? ";
    std::cin >> numberOfScores;
    double total;
    for (int counter = 1; counter <= numberOfScores; ++counter) {
        total = 0;
        double score = 0;
        std::cout << "Enter a score: ";
        std::cin >> score;
        total += score;
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed
              << total / numberOfScores << std::endl;
    return 0;
}
