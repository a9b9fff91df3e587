// launchtick: a while loop that counts down from a number you type.
// The test comes before each pass, so a start of 0 or less prints no count at all.
#include <cstdio>
#include <iostream>

int main()
{
    std::ios::sync_with_stdio(false); // faster input and output, for long countdowns

    int counter = 0;

    // std::cin shows (flushes) this prompt before it waits for your number.
    std::cout << "Enter a starting value for the count down: ";
    if (!(std::cin >> counter)) {
        // The input could not be read at all, not merely ended: say so and stop.
        // (Some libraries keep that error in C's stdin, so ask it too.)
        if (std::cin.bad() || std::ferror(stdin)) {
            std::perror("launchtick: read error");
            return 1;
        }
        counter = 0; // no whole number that fits in an int: count nothing
    }

    // std::endl ends each line and shows it at once. `&& std::cout` stops
    // the count if a line could not be written.
    while (counter > 0 && std::cout) {
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }

    std::cout << "BLAST OFF!!!" << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("launchtick: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
