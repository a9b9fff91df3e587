// bumpdown: bumpshow's first three demonstrations with -- instead of ++.
#include <iostream>

int main()
{
    int myInt = 5;
    double myDouble = 3.14;

    std::cout << "Before: myInt = " << myInt << "   myDouble = " << myDouble << std::endl;

    --myInt;
    --myDouble;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    std::cout << "Prefix: myInt = " << --myInt << "   myDouble = " << --myDouble << std::endl;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    std::cout << "Postfix: myInt = " << myInt-- << "   myDouble = " << myDouble-- << std::endl;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;
    return 0;
}
