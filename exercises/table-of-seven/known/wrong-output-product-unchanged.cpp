// hint: the product is still 3 times
#include <iostream>
using namespace std;

int main()
{
    for (int i = 1; i <= 9; i++)
        cout << "7 x " << i << " = " << 3 * i << endl;
    return 0;
}
