// The prompts are written with printf after sync_with_stdio(false): they wait in C's buffer.
// says: what printf writes waits in C's own buffer
// never: remove std::cin.tie(nullptr)
#include <cstdio>
#include <iostream>

int main()
{
    std::ios_base::sync_with_stdio(false);
    int count = 0;
    std::printf("How many scores do you have? ");
    std::cin >> count;
    double sum = 0.0;
    int done = 0;
    while (done < count) {
        std::printf("Enter a score: ");
        double value = 0.0;
        std::cin >> value;
        sum += value;
        done++;
    }
    if (done > 0) {
        std::printf("The average is %.1f\n", sum / done);
    }
    else {
        std::printf("The average is nan\n");
    }
    return 0;
}
