// launchtick: a while loop that counts down from a number you type.
#include <cstdio>
#include <iostream>

int main()
{
    // By default the C++ streams are kept in step with C's stdio, which costs
    // extra work on every write and on every character read. This program
    // can write millions of lines, so it turns that off.
    std::ios::sync_with_stdio(false);

    int counter = 0;

    // std::cin is tied to std::cout: before it reads, it flushes the prompt,
    // so the prompt is on the screen while the program waits.
    std::cout << "Enter a starting value for the count down: ";

    // A read fails when the input has ended, does not start with a whole
    // number, or holds a number too large or too small for an int. It may
    // leave such a value in counter, so set it to 0: no countdown at all.
    if (!(std::cin >> counter)) {
        // bad() (or an error on C's stdin, which some libraries read through)
        // means the input could not be read at all: say so and stop.
        if (std::cin.bad() || std::ferror(stdin)) {
            std::perror("launchtick: read error");
            return 1;
        }
        counter = 0;
    }

    // The test comes first, so 0 or a negative start gives no line at all.
    // std::endl ends the line and flushes it, so each line shows at once;
    // once a line cannot be written, std::cout tests false and the loop ends.
    while (counter > 0 && std::cout) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }

    std::cout << "BLAST OFF!!!" << std::endl;

    // A line that could not be written (a full disk, a closed output) is an error.
    if (!std::cout) {
        std::perror("launchtick: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
