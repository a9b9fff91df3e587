// bumporder-left-first: the two i++ taken from left to right.
#include <iostream>

int main()
{
    int i = 5;
    std::cout << "before: i = " << i << std::endl;
    const int leftValue = i++;
    const int rightValue = i++;
    std::cout << "i++ = " << leftValue << "  i++ = " << rightValue << std::endl;
    std::cout << "after: i = " << i << std::endl;
    return 0;
}
