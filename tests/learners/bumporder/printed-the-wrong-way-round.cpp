// The two values are taken one at a time, as the lesson does, then printed in the
// other order.
// says: Compare your line with the expected one at the first difference
// never: ran from left to right
#include <iostream>

int main()
{
    int i = 5;
    std::cout << "before: i = " << i << std::endl;
    int second = i++;
    int first = i++;
    std::cout << "i++ = " << second << "  i++ = " << first << std::endl;
    std::cout << "after: i = " << i << std::endl;
}
