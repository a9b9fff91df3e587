// asks.cpp with its second prompt reworded, for record's tests.
#include <iostream>
#include <string>

int main()
{
    std::string name;
    std::cout << "Your name? ";
    std::getline(std::cin, name);
    int age = 0;
    std::cout << "How old are you? ";
    if (!(std::cin >> age)) {
        std::cout << "No age.\n";
        return 3;
    }
    std::cout << "Hello " << name << ", " << age << ".\n";
    return 0;
}
