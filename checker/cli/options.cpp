/*
 * Turns a command's words into an Options, and prints the options' help, from one table of rows.
 * parse_options looks up each word that starts with a dash through option_of, under the command's
 * bit, and lets the row's `take` function check and store the value. A word without a row goes to
 * refuse, which throws. options_help walks the same rows, so a new row reaches the parser and the
 * help together. A bad word or value ends the reading as a UsageError, so a caller never gets
 * half-read options.
 */
#include "options.hpp"

#include <algorithm>
#include <cstdlib>

namespace lessoncheck {

namespace {

// Masks shared by several rows: a bit added here gives the command every option that uses the
// mask.
constexpr unsigned kChecks = kCheck | kSelftest;               // the options of a class checked
constexpr unsigned kReportFiles = kCheck | kSelftest | kMerge; // the report files of a class

// The value must match exactly, so `Lesson` is refused. options.level is set only after the test,
// as in the two functions below.
void take_level(Options& options, const std::string& value)
{
    if (value != "lesson" && value != "all") {
        throw UsageError("--level is lesson or all, not " + value);
    }
    options.level = value;
}

// Record needs its own function since the case recorded has one level: `edge` is accepted here but
// not for a check, and `all` the other way round. Both store into the same options.level.
void take_record_level(Options& options, const std::string& value)
{
    if (value != "lesson" && value != "edge") {
        throw UsageError("--level is lesson or edge, not " + value);
    }
    options.level = value;
}

// The accepted words also stand in the value and help text of the --gradescope-hidden row; a
// change to one needs the other.
void take_gradescope_hidden(Options& options, const std::string& value)
{
    if (value != "after_due_date" && value != "after_published" && value != "hidden") {
        throw UsageError("--gradescope-hidden is after_due_date, after_published or hidden, not " +
                         value);
    }
    options.gradescope_hidden = value;
}

// Rows are searched and printed in this order. A name may stand twice, as --level does, if the
// command masks do not overlap: option_of takes the first row that matches. A null value means
// that the option uses up no further word. The lambdas capture nothing, because `take` is a plain
// function pointer.
const std::vector<OptionRow> kRows = {
    {"--level", "lesson|all", kCheck,
     "lesson (the default): the cases any correct version passes; all: the edge cases too",
     take_level},
    {"--level", "lesson|edge", kRecord, "the level of the case recorded (lesson by default)",
     take_record_level},
    {"--cases", "DIR", kCheck | kList | kSelftest | kRecord | kVariants,
     "the cases in DIR/PROGRAM/NAME.case instead of the installed ones",
     [](Options& options, const std::string& value) { options.cases_folder = value; }},
    {"--every-failure", nullptr, kCheck | kMerge,
     "each failed case in full, not only the first of each kind",
     [](Options& options, const std::string&) { options.every_failure = true; }},
    {"--list", nullptr, kList,
     "the programs and their cases, each with its level, points and whether it is hidden",
     [](Options& options, const std::string&) { options.list = true; }},
    {"--jobs", "N", kChecks | kRecord | kVariants,
     "up to N cases at once (the default: the number of cores)",
     [](Options& options, const std::string& value) {
         // number_in throws outside the range, so the cast cannot lose anything. Zero is refused
         // here, which keeps the 0 that Options starts with for "not given".
         options.jobs = static_cast<unsigned>(
             number_in(value, 1, 1024, "--jobs takes a number from 1 to 1024"));
     }},
    {"--time-limit", "SECONDS", kChecks | kRecord, "the time limit of each run (2 s by default)",
     [](Options& options, const std::string& value) {
         options.time_limit_seconds = static_cast<long>(
             number_in(value, 1, 3600, "--time-limit takes a number of seconds from 1 to 3600"));
     }},
    {"--memory-limit", "MIB", kChecks | kRecord,
     "the memory limit of each run in MiB (512 by default; 0: none)",
     [](Options& options, const std::string& value) {
         // The upper end is 1048576 MiB. Zero is let through since it stands for no limit.
         options.memory_mib = static_cast<std::size_t>(
             number_in(value, 0, 1LL << 20, "--memory-limit takes a number of MiB (0: no limit)"));
     }},
    {"--process-limit", "N", kChecks,
     "the most processes (each thread counted) of one check at once (1 by default)",
     [](Options& options, const std::string& value) {
         options.process_limit = static_cast<std::size_t>(number_in(
             value, 1, 4096,
             "--process-limit takes a number of processes from 1 (the program alone) to 4096"));
     }},
    {"--no-cache", nullptr, kCheck | kSelftest | kRecord,
     "compile every .cpp file, and keep nothing compiled",
     [](Options& options, const std::string&) { options.no_cache = true; }},
    {"--csv", "FILE", kReportFiles, "one row per submission: its status, score and kinds",
     [](Options& options, const std::string& value) { options.csv = value; }},
    {"--html", "FILE", kReportFiles, "the class page for the teacher, one file for any browser",
     [](Options& options, const std::string& value) { options.html = value; }},
    {"--json", "FILE", kReportFiles, "the class as JSON, with the version and the date",
     [](Options& options, const std::string& value) { options.json = value; }},
    {"--gradescope", "FILE", kCheck | kMerge,
     "Gradescope's results.json of the one submission given",
     [](Options& options, const std::string& value) { options.gradescope = value; }},
    {"--gradescope-hidden", "after_due_date|after_published|hidden", kCheck | kMerge,
     "when the learner sees a hidden case in Gradescope (after_published by default)",
     take_gradescope_hidden},
    {"--junit", "FILE", kReportFiles, "JUnit XML: a testsuite per submission, a testcase per case",
     [](Options& options, const std::string& value) { options.junit = value; }},
    {"--markdown", "FILE", kReportFiles, "the class table and each failure, in Markdown",
     [](Options& options, const std::string& value) { options.markdown = value; }},
    {"--feedback", "DIR", kReportFiles, "a plain-text report of each submission, in DIR",
     [](Options& options, const std::string& value) { options.feedback = value; }},
    {"--compare", "OLD.json", kCheck, "what changed since the run whose JSON report is OLD.json",
     [](Options& options, const std::string& value) { options.compare = value; }},
    {"--shard", "K/N", kCheck, "check the K-th of N parts of the submissions (merge joins them)",
     [](Options& options, const std::string& value) { options.shard = value; }},
    {"--model", "FILE", kVariants, "the reference answer, where it is not beside the cases",
     [](Options& options, const std::string& value) { options.model = value; }},
    {"--check", nullptr, kVariants, "only say whether the variants' data file is current",
     [](Options& options, const std::string&) { options.check_only = true; }},
    {"--accepted", nullptr, kVariants,
     "only say whether each variant that passes every case is accepted, with why",
     [](Options& options, const std::string&) { options.accepted_only = true; }},
    {"--points", "N", kRecord, "the case's points header (1 point when not given)",
     [](Options& options, const std::string& value) {
         // Zero points is a real value, and differs from the -1 that Options holds when the option
         // is not given.
         options.points = static_cast<int>(
             number_in(value, 0, 100, "--points takes a whole number from 0 to 100"));
     }},
    {"--hidden", nullptr, kRecord, "the case is hidden: the learner sees its name, kind and points",
     [](Options& options, const std::string&) { options.hidden = true; }},
    {"--force", nullptr, kRecord, "write over a case that exists",
     [](Options& options, const std::string&) { options.force = true; }},
    {"--help", nullptr, kCheck | kList | kSelftest | kRecord | kMerge, "this help (also -h)",
     [](Options& options, const std::string&) { options.help = true; }},
};

// Why a command takes no option that the table has, where it says more
// than "unknown option".
struct Refusal {
    // One Command bit, compared with == and not as a mask: a reason that holds for two commands
    // needs a row for each.
    unsigned command;
    std::vector<std::string> names;
    // Joined straight after the option's name, so it brings its own colon and space.
    const char* reason;
};

// Read only once option_of has found nothing, so a name listed here has no effect while the table
// still gives it to that command.
const Refusal kRefusals[] = {
    {kSelftest,
     {"--list", "--level", "--every-failure", "--shard"},
     ": it checks every case of every known version"},
    {kSelftest,
     {"--gradescope", "--gradescope-hidden"},
     ": Gradescope's results are those of one learner's submission, and selftest checks every "
     "known version (--json or --junit hold them all)"},
    {kSelftest,
     {"--compare"},
     ": it says of each known version whether it got its kind; lessoncheck PROGRAM VERSION... "
     "--json and --compare compare two runs"},
};

const char* command_name(unsigned command)
{
    switch (command) {
    case kSelftest:
        return "selftest";
    case kMerge:
        return "merge";
    default:
        return "";
    }
}

// Throws on every path, which lets parse_options use its row after the call without another null
// test. For selftest, `--shard` gives "selftest takes no --shard: it checks every case of every
// known version"; a name without a refusal row ends as an unknown option.
[[noreturn]] void refuse(unsigned command, const std::string& word)
{
    // Names in the tables are the long ones, so -h is looked up as --help. The fallback messages
    // below still show the word as typed.
    const std::string name = word == "-h" ? "--help" : word;
    for (const Refusal& refusal : kRefusals) {
        if (refusal.command == command &&
            std::find(refusal.names.begin(), refusal.names.end(), name) != refusal.names.end()) {
            std::string reason = refusal.reason;
            const std::size_t option = reason.find("OPTION");
            if (option != std::string::npos) {
                reason.replace(option, 6, name);
            }
            throw UsageError(std::string(command_name(command)) + " takes no " + name + reason);
        }
    }
    if (command == kVariants) {
        throw UsageError("unknown option for variants: " + word);
    }
    throw UsageError("unknown option " + word);
}

} // namespace

const std::vector<OptionRow>& option_rows()
{
    return kRows;
}

// `command` is meant to be a single bit: with several set, a row for any one of them would match.
// The pointer leads into the constant table, so it stays valid after the call.
const OptionRow* option_of(unsigned command, const std::string& name)
{
    for (const OptionRow& row : kRows) {
        if (name == row.name && (row.commands & command) != 0) {
            return &row;
        }
    }
    return nullptr;
}

Options parse_options(unsigned command, const std::vector<std::string>& words)
{
    Options options;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "--") { // every word after it is a name
            // The + 1 steps over the "--" itself. For `a.cpp -- -b.cpp` the names are a.cpp and
            // -b.cpp, where -b.cpp would otherwise be read as an option.
            options.words.insert(options.words.end(),
                                 words.begin() + static_cast<std::ptrdiff_t>(i) + 1, words.end());
            break;
        }
        // An empty word and a lone "-" are names, not options. Names and options may be mixed in
        // any order.
        if (word.size() < 2 || word[0] != '-') {
            options.words.push_back(word);
            continue;
        }
        const OptionRow* row = option_of(command, word == "-h" ? "--help" : word);
        if (row == nullptr) {
            refuse(command, word);
        }
        std::string value;
        // The next word is the value whatever it looks like: `--csv --html` stores "--html" as the
        // CSV's path. The ++i keeps the loop from reading that word again. An option with no value
        // passes an empty string to `take`.
        if (row->value != nullptr) {
            if (i + 1 >= words.size()) {
                throw UsageError(word + " needs a value");
            }
            value = words[++i];
        }
        // `take` throws on a bad value, so only accepted options reach `given`. The row's name is
        // stored, so -h is found there as --help. An option given twice is listed twice, and for
        // one with a value the last value stays.
        row->take(options, value);
        options.given.push_back(row->name);
        // Words after --help are not read, so a mistake there raises no error; one before it
        // already has.
        if (options.help) {
            break;
        }
    }
    return options;
}

// Tells an option left out from one given with its default value: `--level lesson` leaves
// options.level as it was, but is listed in `given`.
bool was_given(const Options& options, const std::string& name)
{
    return std::find(options.given.begin(), options.given.end(), name) != options.given.end();
}

long long number_in(const std::string& text, long long least, long long most,
                    const std::string& expected)
{
    char* end = nullptr;
    // strtoll stops at the first character that is no digit: "12x" leaves `end` on the x and is
    // refused, and an empty text leaves `end` at the start. A number too large for long long comes
    // back as the largest one, which the range test refuses for the limits used in the table.
    // Leading blanks and a plus sign are accepted, so "+4" is 4.
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || number < least || number > most) {
        throw UsageError(expected + ", not " + text);
    }
    return number;
}

std::string options_help(unsigned command)
{
    std::string text;
    for (const OptionRow& row : kRows) {
        if ((row.commands & command) == 0) {
            continue;
        }
        // Each option takes two lines, its name and value indented by two spaces and its help by
        // six, for example "  --jobs N" with the text about cores below it.
        std::string head = std::string("  ") + row.name;
        if (row.value != nullptr) {
            head += std::string(" ") + row.value;
        }
        text += head + "\n      " + row.help + "\n";
    }
    return text;
}

} // namespace lessoncheck
