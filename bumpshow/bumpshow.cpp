// bumpshow: what ++x and x++ do to an int and a double, alone and inside one line.
// ++x (prefix) adds 1 and gives the new value; x++ (postfix) adds 1 but gives the old one.
//
// The "Combined" lines print values from one statement that both changes
// myInt and prints it. They are the values you get when all of the
// statement's increments happen first, from the rightmost to the leftmost,
// and only then is the line printed: each x++ shows the value from just
// before its own increment, and a plain myInt or a ++myInt shows myInt after
// all of them. C++17 runs a chain of << from left to right, so typing the
// increments straight into the statement would print other values. Each
// block below therefore does the increments first, right to left, keeping
// each x++ value in a named variable, and then prints.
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
        // Prefix: both values are their variable after its increment.
        ++myDouble;
        ++myInt;
        std::cout << "Prefix: myInt = " << myInt << "   myDouble = " << myDouble << std::endl;
    }
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        // Postfix: both values are their variable from before its increment.
        const double myDoubleBefore = myDouble++;
        const int myIntBefore = myInt++;
        std::cout << "Postfix: myInt = " << myIntBefore << "   myDouble = " << myDoubleBefore
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    {
        // myInt++ then ++myInt: the right-hand ++myInt goes first (8 -> 9),
        // then myInt++ gives 9 and leaves 10.
        ++myInt;
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt++ = " << postfixValue << "   ++myInt = " << myInt
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // ++myInt then myInt++: the right-hand myInt++ gives 10 and leaves
        // 11, then ++myInt raises myInt to 12.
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
        // (++myInt)++: the inner ++ comes first (14 -> 15), then the outer ++
        // gives 15 and leaves 16.
        const int postfixValue = (++myInt)++;
        std::cout << "Combined: myInt = " << myInt << "   (++myInt)++ = " << postfixValue
                  << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("bumpshow: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
