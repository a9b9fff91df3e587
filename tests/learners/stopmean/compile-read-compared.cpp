// The read and the sentinel's test in one: the stream is compared with -999.
// says: Line 12: std::cin >> score != -999 is read as (std::cin >> score) != -999
#include <iomanip>
#include <iostream>

int main()
{
    double score = 0;
    double total = 0;
    int count = 0;
    std::cout << "Enter a score (or -999) to exit: ";
    while (std::cin >> score != -999) {
        total += score;
        ++count;
        std::cout << "Enter a score (or -999) to exit: ";
    }
    std::cout << "The average is " << std::setprecision(1) << std::fixed << total / count
              << std::endl;
    return 0;
}
