// lessoncheck's table of options (options.hpp): the manual page and the
// usage name each option of each command that the table has, and no
// other; the one parser takes them, and refuses the rest with its reason.
#include "options.hpp"
#include "usage.hpp"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lessoncheck::OptionRow;
using lessoncheck::Options;

// The options of the table that one of `commands` takes, --help aside
// (the manual page and the usage name it as a word of their own).
std::set<std::string> table_options(unsigned commands)
{
    // A set, because an option may have several rows for different commands, as long as no command
    // has it twice.
    std::set<std::string> names;
    for (const OptionRow& row : lessoncheck::option_rows()) {
        // commands is a set of bits: a row counts when it shares at least one bit with what was
        // asked for.
        if ((row.commands & commands) != 0 && std::string(row.name) != "--help") {
            names.insert(row.name);
        }
    }
    return names;
}

// Each "--name" in `text` (the manual page's "\-\-name" read as "--name"),
// in order, "--help" aside.
std::vector<std::string> options_in(std::string text)
{
    // The text is taken by value because it is rewritten here, and the matches found below point
    // into it.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::vector<std::string> found;
    // A lowercase letter must follow the two hyphens, so a bare "--" is no option. The match runs
    // on through later hyphens, which takes "--every-failure" whole.
    const std::regex option("--[a-z][a-z-]*");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        if (it->str() != "--help") {
            found.push_back(it->str());
        }
    }
    // Repeats are kept, so callers that want each name once put the result in a set.
    return found;
}

std::string manual_page()
{
    std::ifstream file(MANUAL_PAGE, std::ios::binary);
    // A file that does not open fails here, but the function goes on and returns an empty page, in
    // which section then finds nothing.
    EXPECT_TRUE(file) << MANUAL_PAGE;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The manual page's section `name`, from its .SH line to the next.
std::string section(const std::string& page, const std::string& name)
{
    // The newline in front ties the heading to the start of a line. It also becomes the first
    // character of the result, whose first line is therefore empty. When the heading is missing,
    // substr throws and the test ends as failed.
    const std::size_t start = page.find("\n.SH " + name + "\n");
    EXPECT_NE(start, std::string::npos) << name;
    // The search starts one further on so as not to find the same heading again. In the last
    // section nothing is found, and substr then takes all that is left of the page.
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end - start);
}

unsigned command_of_synopsis_line(const std::string& line)
{
    // The whole line must match, so "lessoncheck" and "lessoncheck --list" stay apart. Both ways
    // to list lead to kList, and their options are gathered together.
    const std::map<std::string, unsigned> commands = {
        {".B lessoncheck", lessoncheck::kCheck},
        {".B lessoncheck merge", lessoncheck::kMerge},
        {R"(.B lessoncheck \-\-list)", lessoncheck::kList},
        {".B lessoncheck record", lessoncheck::kRecord},
        {R"(.B lessoncheck record \-\-list)", lessoncheck::kList},
        {".B lessoncheck selftest", lessoncheck::kSelftest},
        {".B lessoncheck variants", lessoncheck::kVariants},
    };
    const auto found = commands.find(line);
    EXPECT_NE(found, commands.end()) << "a synopsis line of no command: " << line;
    // 0 is the bit of no command. Options gathered under it are compared with nothing, but the
    // check above has failed by then.
    return found == commands.end() ? 0 : found->second;
}

TEST(Options, EachCommandsSynopsisInTheManualPageNamesItsOptions)
{
    // Each command's lines (.br between them), the options they name.
    std::map<unsigned, std::set<std::string>> named;
    std::istringstream lines(section(manual_page(), "SYNOPSIS"));
    std::string line;
    unsigned command = 0;
    std::getline(lines, line); // the .SH line
    while (std::getline(lines, line)) {
        // The section opens with an empty line, so its heading is still to come when this loop
        // starts.
        if (line.rfind(".SH", 0) == 0) {
            continue;
        }
        // Only a line that names the program changes the command. The lines after it, which carry
        // on the same synopsis, count for the command set last.
        if (line.rfind(".B lessoncheck", 0) == 0) {
            command = command_of_synopsis_line(line);
        }
        // The line with the command is searched too, which is how --list itself is counted for
        // kList.
        for (const std::string& option : options_in(line)) {
            named[command].insert(option);
        }
    }
    for (const unsigned each :
         {lessoncheck::kCheck, lessoncheck::kList, lessoncheck::kSelftest, lessoncheck::kRecord,
          lessoncheck::kMerge, lessoncheck::kVariants}) {
        // A command with no synopsis line gets an empty set here, and so fails if the table has
        // options for it.
        EXPECT_EQ(named[each], table_options(each)) << "command " << each;
    }
}

TEST(Options, TheManualPagesOptionsAreTheTables)
{
    // Every option of a check, --list, selftest and merge has its entry
    // (.TP, then the option), once; record's and variants' are told with
    // those commands.
    std::istringstream lines(section(manual_page(), "OPTIONS"));
    std::string line;
    std::vector<std::string> entries;
    bool after_tp = false;
    while (std::getline(lines, line)) {
        if (after_tp) {
            // Only the first option on the line is the entry's own. A line with none, such as an
            // entry for --help alone, is passed over.
            const std::vector<std::string> options = options_in(line);
            if (!options.empty()) {
                entries.push_back(options.front());
            }
        }
        // Set after the line was looked at, so that it holds for just the one line that follows
        // .TP. Options mentioned in the running text are not taken as entries.
        after_tp = line == ".TP";
    }
    const std::set<std::string> once(entries.begin(), entries.end());
    // The set drops repeats and the list keeps them, so the sizes differ as soon as one option has
    // two entries.
    EXPECT_EQ(once.size(), entries.size()) << "an option with two entries";
    EXPECT_EQ(once, table_options(lessoncheck::kCheck | lessoncheck::kList |
                                  lessoncheck::kSelftest | lessoncheck::kMerge));
}

TEST(Options, TheUsageNamesEveryOptionOfTheTable)
{
    // The general usage covers variants but not record, which has a usage text of its own, checked
    // below.
    const std::vector<std::string> usage = options_in(lessoncheck::kUsage);
    EXPECT_EQ(std::set<std::string>(usage.begin(), usage.end()),
              table_options(lessoncheck::kCheck | lessoncheck::kList | lessoncheck::kSelftest |
                            lessoncheck::kMerge | lessoncheck::kVariants));
    const std::vector<std::string> record = options_in(lessoncheck::kRecordUsage);
    EXPECT_EQ(std::set<std::string>(record.begin(), record.end()),
              table_options(lessoncheck::kRecord | lessoncheck::kList)); // record --list
}

TEST(Options, EachOptionHasItsHelpLineOnceForEachCommand)
{
    std::set<std::pair<unsigned, std::string>> seen;
    for (const OptionRow& row : lessoncheck::option_rows()) {
        // This has to be checked apart: an empty help line would be found in every text by the
        // search at the end of the loop.
        EXPECT_NE(std::string(row.help), "") << row.name;
        EXPECT_NE(row.take, nullptr) << row.name;
        EXPECT_NE(row.commands, 0U) << row.name;
        // Goes through the commands one bit at a time, up to kVariants. A command given a higher
        // bit would not be checked until this bound is moved.
        for (unsigned bit = 1; bit <= lessoncheck::kVariants; bit <<= 1) {
            if ((row.commands & bit) != 0) {
                // The insertion fails if the pair is already there. Two rows of one name are fine
                // for check and record, but not when both hold the same command's bit.
                EXPECT_TRUE(seen.insert({bit, row.name}).second) << row.name << " twice";
            }
        }
        // A row that record takes is looked for in record's help, and any other in the help of a
        // check.
        const std::string help = lessoncheck::help_text((row.commands & lessoncheck::kRecord) != 0
                                                            ? lessoncheck::kRecord
                                                            : lessoncheck::kCheck);
        EXPECT_NE(help.find(row.help), std::string::npos) << row.name;
    }
}

TEST(Options, TakesEachOptionWithItsValue)
{
    // One call covers words between options, options with and without a value, and "--", after
    // which "--list" and "-h" are plain words.
    const Options options =
        lessoncheck::parse_options(lessoncheck::kCheck | lessoncheck::kList,
                                   {"stopmean", "--jobs", "3", "a.cpp", "--level", "all", "--csv",
                                    "--json", "--every-failure", "--", "--list", "-h"});
    EXPECT_EQ(options.words, (std::vector<std::string>{"stopmean", "a.cpp", "--list", "-h"}));
    EXPECT_EQ(options.jobs, 3U);
    EXPECT_EQ(options.level, "all");
    EXPECT_EQ(options.csv, "--json"); // a value, whatever it looks like
    EXPECT_TRUE(options.every_failure);
    // --list is an option of these commands, but here it came after "--".
    EXPECT_FALSE(options.list);
    // Options are noted in the order they came. Neither "--" nor "--json", which was the value of
    // --csv, is among them.
    EXPECT_EQ(options.given,
              (std::vector<std::string>{"--jobs", "--level", "--csv", "--every-failure"}));
    // The same option has other values here: record takes edge, which a check refuses. A lone "-"
    // is a word and no option.
    const Options record =
        lessoncheck::parse_options(lessoncheck::kRecord, {"asks", "--level", "edge", "m", "-"});
    EXPECT_EQ(record.level, "edge");
    EXPECT_EQ(record.words, (std::vector<std::string>{"asks", "m", "-"}));
    // Help ends the reading: what follows it is not read.
    const Options help =
        lessoncheck::parse_options(lessoncheck::kSelftest, {"-h", "--jobs", "many"});
    EXPECT_TRUE(help.help);
}

TEST(Options, RefusesWithTheReason)
{
    struct Row {
        unsigned command;
        std::vector<std::string> words;
        std::string message;
    };
    // The numbers tried are one below the range and one with a letter after it, which shows that
    // the whole word must be a number. The rows for merge use options that other commands take,
    // and these are as unknown to it as a made-up one.
    const Row rows[] = {
        {lessoncheck::kCheck, {"--jobs"}, "--jobs needs a value"},
        {lessoncheck::kCheck, {"--jobs", "0"}, "--jobs takes a number from 1 to 1024, not 0"},
        {lessoncheck::kCheck, {"--jobs", "2x"}, "--jobs takes a number from 1 to 1024, not 2x"},
        {lessoncheck::kCheck, {"--level", "edge"}, "--level is lesson or all, not edge"},
        {lessoncheck::kRecord, {"--level", "all"}, "--level is lesson or edge, not all"},
        {lessoncheck::kCheck, {"--model", "m"}, "unknown option --model"},
        {lessoncheck::kCheck, {"-x"}, "unknown option -x"},
        {lessoncheck::kVariants, {"-h"}, "unknown option for variants: -h"},
        {lessoncheck::kSelftest,
         {"--level"}, // refused before its value is looked for
         "selftest takes no --level: it checks every case of every known version"},
        {lessoncheck::kMerge, {"--level", "all"}, "unknown option --level"},
        {lessoncheck::kMerge, {"--cases", "x"}, "unknown option --cases"},
    };
    for (const Row& row : rows) {
        try {
            lessoncheck::parse_options(row.command, row.words);
            ADD_FAILURE() << "taken: " << row.words.front();
        }
        catch (const lessoncheck::UsageError& error) {
            // The message is a std::string, so this compares the text and not the pointers, and it
            // must match in full.
            EXPECT_EQ(error.what(), row.message);
            EXPECT_TRUE(error.show_usage);
        }
    }
}

} // namespace
