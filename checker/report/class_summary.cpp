#include "class_summary.hpp"

#include "kinds.hpp"
#include "words.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace lessoncheck {

namespace {

// A path's parts, split at "/" (and on Windows at "\" too); empty parts
// (from "//" or a "/" at the end) are left out.
std::vector<std::string> parts_of(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
#if defined(_WIN32)
        const bool separator = c == '/' || c == '\\';
#else
        const bool separator = c == '/';
#endif
        if (separator) {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
        }
        else {
            part += c;
        }
    }
    if (!part.empty()) {
        parts.push_back(part);
    }
    return parts;
}

std::string joined(const std::vector<std::string>& parts, std::size_t from, std::size_t to)
{
    std::string text;
    for (std::size_t i = from; i < to; ++i) {
        text += (text.empty() ? "" : "/") + parts[i];
    }
    return text;
}

// Counted mistakes, most frequent first, then in the order of their text.
std::vector<Mistake> most_first(const std::map<std::string, std::size_t>& counted)
{
    std::vector<Mistake> list;
    for (const auto& [what, submissions] : counted) {
        list.push_back({what, submissions});
    }
    std::stable_sort(list.begin(), list.end(), [](const Mistake& a, const Mistake& b) {
        return a.submissions > b.submissions;
    });
    return list;
}

// The part of a case's advice that is the same for every case of its
// mistake. An advice first says what the learner's screen shows, with that
// case's numbers, then after ": " what went wrong and what to do: "Your
// average is -278.0, which is (80 + 85 - 999) / 3: the sentinel -999 was
// added..." is the mistake "The sentinel -999 was added...". The first
// letter is made a capital unless its word is code (holds more than
// letters, as setprecision(1) does).
std::string mistake_of(const std::string& advice)
{
    const std::size_t colon = advice.find(": ");
    if (colon == std::string::npos || colon + 2 >= advice.size()) {
        return advice;
    }
    std::string general = advice.substr(colon + 2);
    const std::size_t word_end = std::min(general.find_first_of(" ,"), general.size());
    const bool plain_word =
        std::all_of(general.begin(), general.begin() + static_cast<std::ptrdiff_t>(word_end),
                    [](char c) { return c >= 'a' && c <= 'z'; });
    if (word_end > 0 && plain_word) {
        general[0] = static_cast<char>(general[0] - 'a' + 'A');
    }
    return general;
}

// A mistake with its case's numbers left out (digits and the number
// words up to twenty each as "#"), so that one mistake seen in two cases
// ("Four scores were counted where three were typed", "Three ... two")
// counts as one.
std::string without_numbers(const std::string& mistake)
{
    static const std::set<std::string> number_words = {
        "zero",     "one",     "two",     "three",     "four",     "five",     "six",
        "seven",    "eight",   "nine",    "ten",       "eleven",   "twelve",   "thirteen",
        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty"};
    std::string key, word;
    auto end_word = [&key, &word]() {
        std::string lower = word;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        });
        key += number_words.count(lower) > 0 ? "#" : word;
        word.clear();
    };
    for (std::size_t i = 0; i < mistake.size(); ++i) {
        const char c = mistake[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            word += c;
            continue;
        }
        end_word();
        if (c >= '0' && c <= '9') {
            if (key.empty() || key.back() != '#') {
                key += '#';
            }
            continue;
        }
        // A point between two digits belongs to the number.
        if (c == '.' && !key.empty() && key.back() == '#' && i + 1 < mistake.size() &&
            mistake[i + 1] >= '0' && mistake[i + 1] <= '9') {
            continue;
        }
        key += c;
    }
    end_word();
    return key;
}

} // namespace

std::vector<std::string> short_names(const std::vector<std::string>& given)
{
    std::vector<std::vector<std::string>> all;
    std::size_t shortest = static_cast<std::size_t>(-1);
    for (const std::string& path : given) {
        all.push_back(parts_of(path));
        shortest = std::min(shortest, all.back().size());
    }
    // How many parts all paths share at their start, and at their end.
    auto shared = [&all, shortest](bool from_the_end) {
        std::size_t count = 0;
        for (; count < shortest; ++count) {
            for (const std::vector<std::string>& parts : all) {
                const std::string& first =
                    from_the_end ? all[0][all[0].size() - 1 - count] : all[0][count];
                if ((from_the_end ? parts[parts.size() - 1 - count] : parts[count]) != first) {
                    return count;
                }
            }
        }
        return count;
    };
    const std::size_t front = given.size() > 1 ? shared(false) : 0;
    const std::size_t back = given.size() > 1 ? shared(true) : 0;
    std::vector<std::string> names;
    std::map<std::string, int> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const std::vector<std::string>& parts = all[i];
        std::string name;
        if (all.size() > 1 && parts.size() > front + back) {
            name = joined(parts, front, parts.size() - back);
        }
        if (name.empty()) {
            name = parts.empty() ? given[i] : parts.back();
        }
        const int times = ++seen[name];
        names.push_back(times > 1 ? name + " (" + std::to_string(times) + ")" : name);
    }
    return names;
}

std::vector<std::string> submission_names(const Class& checked)
{
    std::vector<std::string> given;
    for (const Submission& submission : checked.submissions) {
        given.push_back(submission.given);
    }
    return short_names(given);
}

OwnMistakes own_mistakes(const Submission& submission)
{
    std::map<std::string, std::string> own_hints;
    std::set<std::string> own_kinds;
    if (never_ran(submission)) {
        own_kinds.insert(status_name(submission.status));
    }
    for (const CaseResult& result : submission.cases) {
        if (result.verdict.kind == runner::Kind::passed) {
            continue;
        }
        own_kinds.insert(kind_name(result.verdict.kind));
        // Every hint counts: a case's, told without that case's screen,
        // and lessoncheck's own, whole.
        const std::string hint_text = hint(*result.test_case, result.verdict);
        const auto index = static_cast<std::size_t>(result.verdict.hint);
        const bool from_case = result.verdict.hint >= 0 && index < result.test_case->hints.size() &&
                               hint_text == result.test_case->hints[index].advice;
        const std::string mistake = from_case ? mistake_of(hint_text) : hint_text;
        // wrong-output's own hint names no mistake, only where to look.
        if (hint_text != kind_info(runner::Kind::wrong_output).hint) {
            own_hints.emplace(without_numbers(mistake), mistake);
        }
        if (!submission.first_warning.empty()) {
            own_hints.emplace(without_numbers(submission.first_warning), submission.first_warning);
        }
    }
    OwnMistakes own;
    for (const auto& [key, mistake] : own_hints) {
        own.hints.push_back(mistake);
    }
    own.kinds.assign(own_kinds.begin(), own_kinds.end());
    return own;
}

CommonMistakes common_mistakes_of(const std::vector<OwnMistakes>& each)
{
    CommonMistakes mistakes;
    mistakes.of = each.size();
    // A mistake by its words without numbers: how it reads where first seen,
    // and how many submissions made it.
    std::map<std::string, Mistake> hints;
    std::map<std::string, std::size_t> kinds;
    for (const OwnMistakes& own : each) {
        for (const std::string& mistake : own.hints) {
            Mistake& counted = hints[without_numbers(mistake)];
            if (counted.submissions++ == 0) {
                counted.what = mistake;
            }
        }
        for (const std::string& kind : own.kinds) {
            ++kinds[kind];
        }
    }
    std::map<std::string, std::size_t> hint_counts;
    for (const auto& [key, mistake] : hints) {
        hint_counts[mistake.what] += mistake.submissions;
    }
    mistakes.hints = most_first(hint_counts);
    mistakes.kinds = most_first(kinds);
    return mistakes;
}

CommonMistakes common_mistakes(const Class& checked)
{
    std::vector<OwnMistakes> each;
    for (const Submission& submission : checked.submissions) {
        each.push_back(own_mistakes(submission));
    }
    return common_mistakes_of(each);
}

std::string mistakes_text(const CommonMistakes& mistakes)
{
    std::string text;
    auto lines = [&text, &mistakes](const std::vector<Mistake>& list) {
        for (const Mistake& mistake : list) {
            text += "  " + std::to_string(mistake.submissions) + " of " +
                    std::to_string(mistakes.of) + ": " + mistake.what + "\n";
        }
    };
    if (!mistakes.hints.empty()) {
        text += "common mistakes:\n";
        lines(mistakes.hints);
    }
    if (!mistakes.kinds.empty()) {
        text += "kinds of failure:\n";
        lines(mistakes.kinds);
    }
    return text;
}

} // namespace lessoncheck
