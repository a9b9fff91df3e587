// The second value is kept, but i is printed in its place: 7 where 6 is expected. A step
// taken before its value is used shows the same screen, but this program's steps are right.
// says: prints another variable in one place
// never: a step is taken before its value is used
#include <iostream>
using namespace std;

int main()
{
    int i = 5;
    cout << "before: i = " << i << endl;
    int a = i++;
    int b = i++;
    cout << "i++ = " << a << "  i++ = " << i << endl;
    cout << "after: i = " << i << endl;
    return b - b;
}
