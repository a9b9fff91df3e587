// hint: Compare your line with the expected one at the first difference
// hint: Your line "
#include <cstdio>
#include <iostream>

int main()
{
    int count = 0;
    std::cout << "Enter a starting value for the count down: ";
    if (!(std::cin >> count)) {
        count = 0;
    }
    while (count > 1) {
        std::cout << "Count down = " << count << std::endl;
        count--;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    return 0;
}
