#include <iostream>

int main()
{
    int myInt = 5
    std::cout << "Before: myInt = " << myInt << std::endl;
    return 0;
}
