// Never reads, and never steps the counter: a flood of one line.
// says: Your screen shows this line
// says: (this line,
// never: read every line
// never: read fails
// never: std::cin >> score
#include <iostream>

int main()
{
    int counter = 3;
    std::cout << "Enter a starting value for the count down: ";
    while (counter > 0) {
        std::cout << "Count Down = " << counter << std::endl;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
