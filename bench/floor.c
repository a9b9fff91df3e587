/* The least work that the same output allows, for the benchmark to measure
   against: one write(2) for each prompt and each line, digits formatted by
   hand, and the whole input in one buffer, its numbers parsed with strtol
   and strtod.
   Usage: floor launchtick | stopmean | tallymean */
#include <errno.h>
#include <limits.h>
#include <stdio.h>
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

static void write_text(const char* text)
{
    write_all(text, strlen(text));
}

static char* read_all_input(void)
{
    size_t size = 0;
    size_t capacity = 1 << 16;
    char* buffer = malloc(capacity);
    if (buffer == NULL) {
        exit(1);
    }
    for (;;) {
        ssize_t n;
        if (size + 1 == capacity) {
            char* larger = realloc(buffer, capacity * 2);
            if (larger == NULL) {
                free(buffer);
                exit(1);
            }
            buffer = larger;
            capacity *= 2;
        }
        n = read(STDIN_FILENO, buffer + size, capacity - size - 1);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        size += (size_t)n;
    }
    buffer[size] = '\0';
    return buffer;
}

/* Parses an int at *cursor; 0 when there is none or it is out of range. */
static int next_int(char** cursor)
{
    char* end;
    long value;
    errno = 0;
    value = strtol(*cursor, &end, 10);
    if (end == *cursor || errno == ERANGE || value > INT_MAX || value < INT_MIN) {
        return 0;
    }
    *cursor = end;
    return (int)value;
}

/* Parses a double at *cursor; 0 when there is none or it is out of range. */
static int next_double(char** cursor, double* value)
{
    char* end;
    errno = 0;
    *value = strtod(*cursor, &end);
    if (end == *cursor || errno == ERANGE) {
        return 0;
    }
    *cursor = end;
    return 1;
}

static void count_down(char* input)
{
    static const char label[] = "Count Down = ";
    char line[32];
    int counter = next_int(&input);
    memcpy(line, label, sizeof label - 1);
    for (; counter > 0; --counter) {
        char digits[16];
        size_t count = 0;
        size_t length = sizeof label - 1;
        unsigned value = (unsigned)counter;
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
    write_text("BLAST OFF!!!\n");
}

static void write_average(double total, long scores)
{
    char result[64];
    int length = scores > 0 ? snprintf(result, sizeof result, "The average is %.1f\n",
                                       total / (double)scores)
                            : snprintf(result, sizeof result, "The average is nan\n");
    write_all(result, (size_t)length);
}

static void average_to_sentinel(char* input)
{
    static const char prompt[] = "Enter a score (or -999) to exit: ";
    double total = 0.0;
    double score;
    long scores = 0;
    while (next_double(&input, &score) && score != -999.0) {
        total += score;
        ++scores;
        write_all(prompt, sizeof prompt - 1);
    }
    write_average(total, scores);
}

static void average_of_count(char* input)
{
    static const char prompt[] = "Enter a score: ";
    double total = 0.0;
    double score;
    int count = next_int(&input);
    int scores = 0;
    while (scores < count) {
        write_all(prompt, sizeof prompt - 1);
        if (!next_double(&input, &score)) {
            break;
        }
        total += score;
        ++scores;
    }
    write_average(total, scores);
}

int main(int argc, char** argv)
{
    char* input;
    if (argc != 2) {
        return 2;
    }
    /* The first prompt goes out before anything is read, as in the real programs. */
    if (strcmp(argv[1], "launchtick") == 0) {
        write_text("Enter a starting value for the count down: ");
        input = read_all_input();
        count_down(input);
    }
    else if (strcmp(argv[1], "stopmean") == 0) {
        write_text("Enter a score (or -999) to exit: ");
        input = read_all_input();
        average_to_sentinel(input);
    }
    else if (strcmp(argv[1], "tallymean") == 0) {
        write_text("How many scores do you have? ");
        input = read_all_input();
        average_of_count(input);
    }
    else {
        return 2;
    }
    free(input);
    return 0;
}
