// hint: right-hand value is still taken first
#include <iostream>
using namespace std;

int main()
{
    int i = 5;
    cout << "before: i = " << i << endl;
    int b = i++;
    int a = i++;
    cout << "i++ = " << a << "  i++ = " << b << endl;
    cout << "after: i = " << i << endl;
    return 0;
}
