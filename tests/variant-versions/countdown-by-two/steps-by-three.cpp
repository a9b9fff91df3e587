// hint: Your screen is what the answer shows when a number in its loop's step is one more: look at
// your loop's step.
#include <iostream>

int main()
{
    int n;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> n;
    for (; n > 0; n = n - 3)
        std::cout << "Count Down = " << n << "\n";
    std::cout << "BLAST OFF!!!\n";
}
