// The Prefix line prints myInt + 1 and myDouble + 1, which change neither variable.
// says: line 20's `++myInt` and `++myDouble` are `myInt + 1` and `myDouble + 1`
#include <iostream>

int main()
{
    int myInt = 5;
    double myDouble = 3.14;

    std::cout << "Before: myInt = " << myInt << "   myDouble = " << myDouble << std::endl;

    ++myInt;
    ++myDouble;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    // Binary + binds tighter than <<, so the sums need no parentheses: from 6 and 4.14 the line
    // shows 7 and 5.14.
    std::cout << "Prefix: myInt = " << myInt + 1 << "   myDouble = " << myDouble + 1 << std::endl;
    // Still 6 and 4.14, because the sums were only temporaries; the later blocks count on from
    // here.
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    // Shows 6 and 4.14 and leaves 7 and 5.14. Each variable appears once in the chain, so
    // evaluation order cannot change the result.
    std::cout << "Postfix: myInt = " << myInt++ << "   myDouble = " << myDouble++ << std::endl;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        ++myInt;
        // Keeps 8 while myInt moves on to 9; stepping before the print leaves the chain with reads
        // only.
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt++ = " << postfixValue << "   ++myInt = " << myInt
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // Copied before both steps, so it holds 9 while myInt reaches 11.
        const int postfixValue = myInt++;
        ++myInt;
        std::cout << "Combined: ++myInt = " << myInt << "   myInt++ = " << postfixValue
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt = " << myInt << "   myInt++ = " << postfixValue << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        ++myInt;
        std::cout << "Combined: myInt = " << myInt << "   ++myInt = " << myInt << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // The parentheses are required: ++myInt yields the variable itself, which the outer ++ can
        // change, whereas ++myInt++ would not compile. From 13, this keeps 14 and leaves 15.
        const int postfixValue = (++myInt)++;
        std::cout << "Combined: myInt = " << myInt << "   (++myInt)++ = " << postfixValue
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;
    return 0;
}
