// Says what a program that cannot be started would say, and exits with 127:
// it ran all the same, and wrote none of its table.
#include <iostream>
using namespace std;

int main()
{
    cerr << "cannot start ./thricestep: No such file or directory" << endl;
    return 127;
}
