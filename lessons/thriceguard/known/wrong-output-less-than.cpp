// hint: let 9 through
#include <iostream>
using namespace std;

int main()
{
    int i = 1;
    while (i < 9) {
        cout << "3 x " << i << " = " << 3 * i << endl;
        i += 1;
    }
    return 0;
}
