// hint: lets 10 through
#include <iostream>
using namespace std;

int main()
{
    int n = 1;
    while (n < 11)
    {
        cout << "3 x " << n << " = " << 3*n << endl;
        n = n + 1;
    }
    return 0;
}
