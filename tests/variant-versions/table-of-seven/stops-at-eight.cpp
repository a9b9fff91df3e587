// hint: Your screen is what the answer shows when its loop's test stops one value sooner: look at
// your loop's test.
#include <iostream>

int main()
{
    int multiplier = 1;
    while (multiplier < 9) {
        std::cout << "7 x " << multiplier << " = " << multiplier * 7 << '\n';
        multiplier++;
    }
}
