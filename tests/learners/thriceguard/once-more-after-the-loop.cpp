// The loop's test is right; a line after the loop prints the table's line once more.
// says: Your "3 x … = …" lines go on past 3 x 9 = 27: one more, 3 x 10 = 30.
// says: where a line after the loop prints the table's line once more
// never: Make it multiplier <= 9, so that
#include <iostream>

int main()
{
    int multiplier = 1;
    while (multiplier <= 9) {
        std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
        ++multiplier;
    }
    std::cout << "3 x " << multiplier << " = " << 3 * multiplier << std::endl;
    return 0;
}
