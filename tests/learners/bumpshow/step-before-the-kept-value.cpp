// The step of the ++myInt then myInt++ block is taken before the value is kept, and the
// kept value has a name of its own: myInt++ shows 11 where 10 was meant.
// says: is moved one line up: look at your statements' order
// never: look at your declaration
// bumpshow: what ++x and x++ do to an int and a double, alone and inside one line.
// ++x (prefix) adds 1 and gives the new value; x++ (postfix) adds 1 but gives the old one.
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

    // Prefix inside the line: each prints its variable after adding 1.
    std::cout << "Prefix: myInt = " << ++myInt << "   myDouble = " << ++myDouble << std::endl;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    // Postfix inside the line: each prints its variable from before adding 1.
    std::cout << "Postfix: myInt = " << myInt++ << "   myDouble = " << myDouble++ << std::endl;
    std::cout << "After: myInt = " << myInt << "   myDouble = " << myDouble << std::endl
              << std::endl;

    // The "Combined" lines below use myInt twice in one line, and change it
    // at least once. Their values are those of a line whose increments all
    // happen first, from the rightmost to the leftmost, before anything is
    // printed: each myInt++ shows myInt from just before its own increment,
    // and a plain myInt or a ++myInt shows myInt after all of them. Each
    // block does its increments in that order, one statement each, and then
    // prints.
    //
    // Typed straight into one line, C++17 gives other values, because it
    // runs a chain of << from left to right: 8 10, 11 11, 12 12, 13 14 and
    // 14 15 instead of 9 10, 12 10, 13 12, 14 14 and 16 15. Before C++17
    // such a line was undefined behaviour (any result at all), and GCC still
    // warns about it (-Wsequence-point). The rule: never change a variable
    // and use it again in the same statement.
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
        ++myInt;
        int before = myInt++;
        std::cout << "Combined: ++myInt = " << myInt << "   myInt++ = " << before << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // A plain myInt beside myInt++: the plain one shows myInt after the increment.
        const int postfixValue = myInt++;
        std::cout << "Combined: myInt = " << myInt << "   myInt++ = " << postfixValue << std::endl;
    }
    std::cout << "After: myInt = " << myInt << std::endl << std::endl;

    {
        // A plain myInt beside ++myInt: both show the incremented value.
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
