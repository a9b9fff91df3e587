// The loop tests the sentinel only: at the end of the input it prompts for ever.
// says: Your screen ends with this text
// says: times over: "Enter a score (or -999) to exit: ".
// says: wrote its prompt again and again (
// says: once the input had ended: after the end of the input every read fails at once
// says: test the read too
#include <iomanip>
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
