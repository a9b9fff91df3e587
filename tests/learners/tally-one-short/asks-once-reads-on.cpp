// "Enter a score: " is written once, before the loop, and the loop reads on without it:
// the screen shows one prompt where two were expected, though every score was read.
// says: read every line that was typed, though
// never: Your loop ends too soon
#include <iomanip>
#include <iostream>

int main()
{
    int how_many;
    double sum = 0;
    std::cout << "How many scores do you have? ";
    std::cin >> how_many;
    std::cout << "Enter a score: ";
    for (int k = 1; k < how_many; k++) {
        double s;
        std::cin >> s;
        sum = sum + s;
    }
    std::cout << "The average is " << std::fixed << std::setprecision(1) << sum / how_many
              << std::endl;
}
