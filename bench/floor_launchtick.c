/* The least work that launchtick's output allows: one write(2) for the
   prompt and one for each line, the digits formatted by hand. */
#include <errno.h>
#include <limits.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void write_all(const char* text, size_t length)
{
    while (length > 0) {
        ssize_t n = write(STDOUT_FILENO, text, length);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        text += n;
        length -= (size_t)n;
    }
}

int main(void)
{
    static const char prompt[] = "Enter a starting value for the count down: ";
    static const char label[] = "Count Down = ";
    static const char last[] = "BLAST OFF!!!\n";
    char input[64];
    char line[64];
    ssize_t got;
    long start;
    int counter;
    size_t label_length = sizeof label - 1;

    write_all(prompt, sizeof prompt - 1);
    got = read(STDIN_FILENO, input, sizeof input - 1);
    input[got > 0 ? got : 0] = '\0';
    errno = 0;
    start = strtol(input, NULL, 10);
    counter = (errno == 0 && start <= INT_MAX && start >= INT_MIN) ? (int)start : 0;

    memcpy(line, label, label_length);
    for (; counter > 0; --counter) {
        char digits[16];
        size_t count = 0;
        unsigned value = (unsigned)counter;
        size_t length = label_length;
        do {
            digits[count++] = (char)('0' + value % 10);
            value /= 10;
        } while (value != 0);
        while (count > 0) {
            line[length++] = digits[--count];
        }
        line[length++] = '\n';
        write_all(line, length);
    }
    write_all(last, sizeof last - 1);
    return 0;
}
