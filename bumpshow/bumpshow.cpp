// bumpshow: what the increment operators do to an int and a double.
//
// A prefix increment (++x) adds 1 and then gives the variable itself.
// A postfix increment (x++) adds 1 but gives the value x had just before.
//
// The "Combined" lines show what one statement prints when it increments a
// variable that it also prints. The values shown are those you get when the
// statement's increments run first, from the rightmost operand to the
// leftmost, and only then is anything printed:
//   - a postfix operand shows the value from just before its own increment;
//   - a plain `myInt` or a prefix operand shows myInt after all of them.
// C++17 evaluates a chain of << from left to right, so writing the increments
// straight into the statement would print other values. Each block below
// therefore carries out the increments first, right to left, keeping each
// postfix result in a named variable, and then prints.
#include <cstdio>
#include <iostream>

int main()
{
    int myInt = 5;
    double myDouble = 3.14;

    std::cout << "Before: myInt = " << myInt << "   myDouble = " << myDouble << std::endl;

    // On a statement of its own, ++x and x++ do the same thing: add 1.
    ++myInt;
    ++myDouble;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        // Prefix: both operands show their variable after its increment.
        ++myDouble;
        ++myInt;
        std::cout << "Prefix: myInt = " << myInt << "   myDouble = " << myDouble << std::endl;
    }
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        // Postfix: both operands show their variable from before the increment.
        const double myDoubleBefore = myDouble++;
        const int myIntBefore = myInt++;
        std::cout << "Postfix: myInt = " << myIntBefore << "   myDouble = " << myDoubleBefore
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        // myInt++ then ++myInt: the right operand goes first (8 -> 9),
        // then the postfix one gives 9 and leaves 10.
        ++myInt;
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt++ = " << postfixValue << "   ++myInt = " << myInt
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // ++myInt then myInt++: the right operand gives 10 and leaves 11,
        // then the prefix one raises myInt to 12.
        const int postfixValue = myInt++;
        ++myInt;
        std::cout << "Combined: ++myInt = " << myInt << "   myInt++ = " << postfixValue
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // A plain read beside myInt++: the read sees myInt after the increment.
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt = " << myInt << "   myInt++ = " << postfixValue << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // A plain read beside ++myInt: both show the incremented value.
        ++myInt;
        std::cout << "Combined: myInt = " << myInt << "   ++myInt = " << myInt << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // (++myInt)++: the inner prefix increment comes first (14 -> 15), then
        // the outer postfix one gives 15 and leaves 16.
        const int postfixValue = (++myInt)++;
        std::cout << "Combined: myInt = " << myInt << "   (++myInt)++ = " << postfixValue
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("bumpshow: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
