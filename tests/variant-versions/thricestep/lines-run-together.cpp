// hint: Your screen is what thricestep.cpp shows when line 12's `<< std::endl` is left out: look at
// your output line.
#include <iostream>

int main()
{
    for (int m = 1; m <= 9; m++)
        std::cout << "3 x " << m << " = " << m * 3;
    return 0;
}
