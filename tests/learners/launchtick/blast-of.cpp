// A letter missing from the last line's text.
// says: has the text "OF!!!" where the expected line has "OFF!!!"
// launchtick: a while loop that counts down from a number you type.
// The test comes before each pass, so a start of 0 or less prints no count at all.
#include <cstdio>
#include <iostream>

int main()
{
    int counter = 0;

    // std::cin shows (flushes) this prompt before it waits for your number.
    std::cout << "Enter a starting value for the count down: ";
    if (!(std::cin >> counter)) {
        if (std::ferror(stdin)) { // the input could not be read at all: say so and stop
            std::perror("launchtick: read error");
            return 1;
        }
        counter = 0; // no whole number that fits in an int: count nothing
    }

    while (counter > 0 && std::cout) { // `&& std::cout`: stop if a line could not be written
        std::cout << "Count Down = " << counter << std::endl;
        --counter;
    }

    std::cout << "BLAST OF!!!" << std::endl;

    // std::cout turns false once a line cannot be written (say, the disk is full).
    if (!std::cout) {
        std::perror("launchtick: write error"); // perror adds the system's reason
        return 1;
    }
    return 0;
}
