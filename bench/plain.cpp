// The three reading programs as they are typically written, without their
// checks (no read or write errors, no out-of-range count), for the
// benchmark to measure the checks against. With "unsynced" after the
// program's name, it first calls std::ios::sync_with_stdio(false), to show
// what that line would buy.
// Usage: plain launchtick | stopmean | tallymean [unsynced]
#include <iomanip>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const std::string program = argc > 1 ? argv[1] : "";
    if (argc > 2 && std::string(argv[2]) == "unsynced") {
        std::ios::sync_with_stdio(false);
    }
    if (program == "launchtick") {
        int counter = 0;
        std::cout << "Enter a starting value for the count down: ";
        std::cin >> counter;
        while (counter > 0) {
            std::cout << "Count Down = " << counter << std::endl;
            --counter;
        }
        std::cout << "BLAST OFF!!!" << std::endl;
    }
    else if (program == "stopmean") {
        double total = 0.0;
        int scoreCount = 0;
        double score = 0.0;
        std::cout << "Enter a score (or -999) to exit: ";
        std::cin >> score;
        while (score != -999.0) {
            total += score;
            ++scoreCount;
            std::cout << "Enter a score (or -999) to exit: ";
            std::cin >> score;
        }
        std::cout << "The average is " << std::setprecision(1) << std::fixed
                  << total / static_cast<double>(scoreCount) << std::endl;
    }
    else if (program == "tallymean") {
        double total = 0.0;
        int numberOfScores = 0;
        std::cout << "How many scores do you have? ";
        std::cin >> numberOfScores;
        for (int i = 1; i <= numberOfScores; ++i) {
            double score = 0.0;
            std::cout << "Enter a score: ";
            std::cin >> score;
            total += score;
        }
        std::cout << "The average is " << std::setprecision(1) << std::fixed
                  << total / static_cast<double>(numberOfScores) << std::endl;
    }
    else {
        std::cerr << "usage: plain launchtick | stopmean | tallymean [unsynced]\n";
        return 2;
    }
    return 0;
}
