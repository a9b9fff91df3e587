// What a teacher reads of a whole class at a glance: each submission by
// the part of its path that tells it from the others, and the mistakes
// that several submissions made.
#pragma once

#include "results.hpp"

#include <cstddef>
#include <string>
#include <vector>

namespace lessoncheck {

// For each of `given`, the part of its path that differs from the others:
// "ana" and "bo" for class/ana/stopmean.cpp and class/bo/stopmean.cpp. A
// path given alone, or one that differs only where the others do not, keeps
// its last part; the same path given twice gets " (2)" the second time.
std::vector<std::string> short_names(const std::vector<std::string>& given);

// The short names of the class's submissions, from their paths as given;
// each report makes them printable as it writes them.
std::vector<std::string> submission_names(const Class& checked);

// One mistake and how many submissions made it.
struct Mistake {
    std::string what; // a hint's advice, or a kind's name
    std::size_t submissions = 0;
};

// The hints of the failed cases (a case's own, where its wrong text showed,
// and lessoncheck's: the kind's, a crash's cause, the compiler's warning;
// not wrong-output's own, which names no mistake),
// and the kinds of failure, each with the number of submissions it was seen in (once each,
// however many cases), most frequent first; `of` is the class's size. A
// hint counts by what went wrong, whatever its words (OwnMistakes' key),
// shown as the first submission that made it tells it, without what that
// case's screen showed:
// "Your average is -278.0, which is (80 + 85 - 999) / 3: the sentinel -999
// was added..." and the same mistake in another case are both "The
// sentinel -999 was added...".
struct CommonMistakes {
    std::vector<Mistake> hints;
    std::vector<Mistake> kinds;
    std::size_t of = 0;
};
CommonMistakes common_mistakes(const Class& checked);

// What one submission adds to the class's mistakes: the mistake of each
// hint of its failed cases, once each by its key (a case's hint by its
// words without numbers, lessoncheck's own by its family, advice() in
// words.hpp), sorted by key; and each kind of failure, sorted.
struct OwnHint {
    std::string key;
    std::string what;
};
struct OwnMistakes {
    std::vector<OwnHint> hints;
    std::vector<std::string> kinds;
};

OwnMistakes own_mistakes(const Submission& submission);

// The class's mistakes from what each submission added, in the class's
// order: common_mistakes(checked) is common_mistakes_of(each own_mistakes).
CommonMistakes common_mistakes_of(const std::vector<OwnMistakes>& each);

// "2 of 7: what", one line each: the hints, then the kinds under
// "kinds of failure:"; "" when no submission failed.
std::string mistakes_text(const CommonMistakes& mistakes);

} // namespace lessoncheck
