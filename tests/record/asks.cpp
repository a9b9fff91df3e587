// A model answer for record's tests: it asks twice and answers; without an
// age it says so and ends with exit status 3.
#include <iostream>
#include <string>

int main()
{
    std::string name;
    std::cout << "Your name? ";
    std::getline(std::cin, name);
    int age = 0;
    std::cout << "Your age? ";
    if (!(std::cin >> age)) {
        std::cout << "No age.\n";
        return 3;
    }
    std::cout << "Hello " << name << ", " << age << ".\n";
    return 0;
}
