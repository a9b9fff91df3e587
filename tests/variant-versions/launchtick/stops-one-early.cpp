// hint: Your screen is what launchtick.cpp shows when line 20's `counter > 0` is `counter > 1`:
// look at your loop's test.
#include <cstdio>
#include <iostream>

int main()
{
    int count = 0;
    std::cout << "Enter a starting value for the count down: ";
    if (!(std::cin >> count)) {
        if (std::ferror(stdin)) {
            std::perror("launchtick: read error");
            return 1;
        }
        count = 0;
    }
    while (count > 1 && std::cout) {
        std::cout << "Count Down = " << count << std::endl;
        count = count - 1;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
    if (!std::cout) {
        std::perror("launchtick: write error");
        return 1;
    }
    return 0;
}
