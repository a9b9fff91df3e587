// The Prefix line has the postfix steps and the Postfix line the prefix ones.
// says: two lines' steps are swapped: prefix where postfix belongs, and postfix where prefix belongs
#include <iostream>

int main()
{
    int a = 5;
    double b = 3.14;
    std::cout << "Before: myInt = " << a << "   myDouble = " << b << std::endl;
    a--;
    b--;
    std::cout << "After: myInt = " << a << "   myDouble = " << b << std::endl << std::endl;
    std::cout << "Prefix: myInt = " << a-- << "   myDouble = " << b-- << std::endl;
    std::cout << "After: myInt = " << a << "   myDouble = " << b << std::endl << std::endl;
    std::cout << "Postfix: myInt = " << --a << "   myDouble = " << --b << std::endl;
    std::cout << "After: myInt = " << a << "   myDouble = " << b << std::endl << std::endl;
    return 0;
}
