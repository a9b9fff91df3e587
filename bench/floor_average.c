/* The least work that stopmean's and tallymean's output allows: the whole
   input in one buffer, numbers parsed with strtod and strtol, and one
   write(2) for each prompt and for the result line.
   Usage: floor_average stopmean | tallymean */
#include <errno.h>
#include <limits.h>
#include <math.h>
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

/* Parses one double at *cursor; 0 when there is none or it is out of range. */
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

int main(int argc, char** argv)
{
    static const char sentinel_prompt[] = "Enter a score (or -999) to exit: ";
    static const char count_prompt[] = "How many scores do you have? ";
    static const char score_prompt[] = "Enter a score: ";
    char* input;
    char* cursor;
    double total = 0.0;
    double score;
    long read_count = 0;
    char result[64];
    int length;

    if (argc != 2) {
        return 2;
    }
    if (strcmp(argv[1], "stopmean") == 0) {
        write_all(sentinel_prompt, sizeof sentinel_prompt - 1);
        input = read_all_input();
        cursor = input;
        while (next_double(&cursor, &score) && score != -999.0) {
            total += score;
            ++read_count;
            write_all(sentinel_prompt, sizeof sentinel_prompt - 1);
        }
    }
    else {
        long count;
        char* end;
        write_all(count_prompt, sizeof count_prompt - 1);
        input = read_all_input();
        errno = 0;
        count = strtol(input, &end, 10);
        if (end == input || errno == ERANGE || count > INT_MAX || count < INT_MIN) {
            count = 0;
        }
        cursor = end;
        while (read_count < count) {
            write_all(score_prompt, sizeof score_prompt - 1);
            if (!next_double(&cursor, &score)) {
                break;
            }
            total += score;
            ++read_count;
        }
    }
    if (read_count > 0) {
        length =
            snprintf(result, sizeof result, "The average is %.1f\n", total / (double)read_count);
    }
    else {
        length = snprintf(result, sizeof result, "The average is nan\n");
    }
    write_all(result, (size_t)length);
    free(input);
    return 0;
}
