// The question ends its line, so the number is typed on the line below it.
// says: line 11's `<< "Enter a starting value for the count down: "` is `<< "Enter a starting value for the count down:\n"`
#include <iostream>

int main()
{
    int counter = 0;
    std::cout << "Enter a starting value for the count down:\n";
    std::cin >> counter;
    while (counter > 0) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
