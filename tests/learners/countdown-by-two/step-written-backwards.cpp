// The step is written =- (an assignment of -2) where -= was meant: after the first
// line the counter is -2, and the countdown stops.
// says: a step sets its variable to minus the amount instead of taking the amount away: look at your loop's step
// never: look at your loop's test
#include <iostream>

int main()
{
    int start;
    std::cout << "Enter a starting value for the count down: ";
    std::cin >> start;
    while (start > 0) {
        std::cout << "Count Down = " << start << std::endl;
        start =- 2;
    }
    std::cout << "BLAST OFF!!!" << std::endl;
}
