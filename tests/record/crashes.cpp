// A model answer that crashes once it has read a line, for record's tests.
#include <cstdlib>
#include <iostream>
#include <string>

int main()
{
    std::string line;
    std::cout << "Your name? ";
    std::getline(std::cin, line);
    std::abort();
}
