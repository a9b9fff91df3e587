// hint: let 9 through
#include <iostream>
using namespace std;

int main()
{
    for (int i = 1; i < 9; i++) {
        cout << "3 x " << i << " = " << 3 * i << endl;
    }
    return 0;
}
