// hint: threw an exception
// Each line is read whole and turned into a number with std::stod, which
// throws when a line holds no number: here, once the input has ended.
#include <iomanip>
#include <iostream>
#include <string>
using namespace std;

int main()
{
    string line;
    double total = 0;
    int count = 0;
    cout << "Enter a score (or -999) to exit: ";
    getline(cin, line);
    double score = stod(line);
    while (score != -999) {
        total += score;
        count++;
        cout << "Enter a score (or -999) to exit: ";
        getline(cin, line);
        score = stod(line);
    }
    cout << "The average is " << setprecision(1) << fixed << total / count << endl;
    return 0;
}
