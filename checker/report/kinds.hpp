// Every kind of verdict, once: its name, how telling it is, the family a
// report colours it by, and the hint a learner gets when no case's own hint
// fits.
#pragma once

#include "judge.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

// What a report colours alike: the kinds of one sort of mistake, and the
// submissions that never ran (compile-error, cannot-start).
enum class Family { passed, wrong_output, whitespace, prompts, limits, not_run };

struct KindInfo {
    runner::Kind kind;
    const char* name; // "wrong-output", as reports and the gallery name it
    int rank;         // 0 tells most: a crash tells more than a time limit, and
                      // so on down to passed
    const char* hint; // the hint when no case's own hint fits; "" for passed
    Family family;
    const char* abbreviation; // at most five characters, for a narrow table cell
};

// Every kind, from the most telling to passed.
const std::vector<KindInfo>& all_kinds();

const KindInfo& kind_info(runner::Kind kind);

// "wrong-output", "prompt-not-shown" and so on.
std::string kind_name(runner::Kind kind);

// Every kind's name, the most telling first.
std::vector<std::string> kind_names();

// The more telling of two kinds.
runner::Kind more_telling(runner::Kind a, runner::Kind b);

// "wrong output", "whitespace and line ends", "prompts and waits", "limits
// and crashes", "passed", "compile error or cannot start".
std::string family_name(Family family);

// A short name without spaces, for a class name or a key: "wrong-output",
// "whitespace", "prompts", "limits", "passed", "not-run".
std::string family_key(Family family);

} // namespace lessoncheck
