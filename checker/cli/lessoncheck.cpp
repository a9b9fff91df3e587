// lessoncheck: runs a learner's own version of one of the seven programs
// against the lessons' cases, at a terminal and through a pipe, and says in
// plain words where and why it differs. Its commands are in commands.hpp.
#include "commands.hpp"

#include "exit_status.hpp"
#include "record.hpp"
#include "text.hpp"

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    const bool recording = argc > 1 && std::string(argv[1]) == "record";
    try {
        if (recording) {
            return record_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "merge") {
            return merge_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "variants") {
            return variants_command(argc, argv);
        }
        if (argc > 1 && std::string(argv[1]) == "selftest") {
            return selftest_command(argc, argv);
        }
        return check_command(argc, argv);
    }
    catch (const lessoncheck::UsageError& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        if (error.show_usage) {
            std::cerr << (recording ? lessoncheck::kRecordUsage : kUsage);
        }
        return lessoncheck::kExitUsage;
    }
    catch (const std::exception& error) {
        std::cerr << "lessoncheck: " << lessoncheck::printable_name(error.what()) << "\n";
        return lessoncheck::kExitOwnFailure;
    }
}
