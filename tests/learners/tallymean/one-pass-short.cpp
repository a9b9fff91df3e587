// The counter starts at 2 and the loop goes on while it is below the count: of three
// scores it asks for one. There is no for, so no ; after one.
// says: its loop made one pass where it should make three
// never: right after for (...)
#include <iomanip>
#include <iostream>

int main()
{
    int scores = 0;
    double total = 0;
    std::cout << "How many scores do you have? ";
    std::cin >> scores;
    int k = 2;
    while (k < scores) {
        double one = 0;
        std::cout << "Enter a score: ";
        std::cin >> one;
        total += one;
        k++;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(1) << total / scores
              << std::endl;
}
