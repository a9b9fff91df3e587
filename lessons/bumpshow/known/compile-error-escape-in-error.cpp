// A title pasted from a terminal, its escape bytes and all, into a line
// that does not compile: the compiler quotes the line back, bytes included.
#include <iostream>

int main()
{
    std::cout << "]0;bumpshow[2J[1;31mÿBefore[0m" std::endl;
    return 0;
}
