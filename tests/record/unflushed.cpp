// A model answer whose output is never flushed: std::_Exit ends it without
// a flush, so through a pipe (where the output is kept in a buffer) it
// writes nothing, while a terminal showed each line as it came. For
// record's tests.
#include <cstdio>
#include <cstdlib>

int main()
{
    std::printf("Your age? ");
    int age = 0;
    if (std::scanf("%d", &age) == 1) {
        std::printf("Next year: %d\n", age + 1);
    }
    std::_Exit(0);
}
