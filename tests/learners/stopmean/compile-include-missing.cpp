// std::setprecision without #include <iomanip>.
// says: Line 18: std::setprecision is not declared here: #include <iomanip>
#include <iostream>

int main()
{
    double score = 0;
    double total = 0;
    int count = 0;
    std::cout << "Enter a score (or -999) to exit: ";
    std::cin >> score;
    while (score != -999) {
        total += score;
        ++count;
        std::cout << "Enter a score (or -999) to exit: ";
        std::cin >> score;
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed << total / count
              << std::endl;
    return 0;
}
