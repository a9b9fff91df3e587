// Every kind of verdict, once: its name, how telling it is, and the hint a
// learner gets when no case's own hint fits.
#pragma once

#include "judge.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

struct KindInfo {
    runner::Kind kind;
    const char* name; // "wrong-output", as reports and the gallery name it
    int rank;         // 0 tells most: a crash tells more than a time limit, and
                      // so on down to passed
    const char* hint; // the hint when no case's own hint fits; "" for passed
};

const KindInfo& kind_info(runner::Kind kind);

// "wrong-output", "prompt-not-shown" and so on.
std::string kind_name(runner::Kind kind);

// Every kind's name, the most telling first.
std::vector<std::string> kind_names();

// The more telling of two kinds.
runner::Kind more_telling(runner::Kind a, runner::Kind b);

} // namespace lessoncheck
