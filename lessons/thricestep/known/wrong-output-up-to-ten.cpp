// hint: lets 10 through
#include <iostream>
using namespace std;

int main()
{
    for (int i = 1; i <= 10; i++) {
        cout << "3 x " << i << " = " << i * 3 << endl;
    }
    return 0;
}
