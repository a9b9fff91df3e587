// lessoncheck's own failures, through a real lessoncheck: each is told on
// standard error with its cause, and exit status 3; what it says of a
// submission that it could not check; and selftest over known versions.
#include "programs.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace testing_support;

std::vector<std::string> lessoncheck(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command = {LESSONCHECK_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

TEST(LessonCheck, RefusesAReportFileBeforeItChecksAnything)
{
    const auto run = run_program(lessoncheck({"bumporder", program_command("bumporder").front(),
                                              "--csv", "no-such-folder/class.csv"}),
                                 program_options());
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.output, ""); // nothing was checked
    EXPECT_EQ(run.errors.rfind("lessoncheck: cannot write no-such-folder/class.csv: ", 0), 0U)
        << run.errors;
}

TEST(LessonCheck, SaysWhyItsReportCannotBeWritten)
{
    RunOptions options = program_options();
    options.output_unwritable = true;
    const auto run =
        run_program(lessoncheck({"bumporder", program_command("bumporder").front()}), options);
    EXPECT_EQ(run.exit_code, 3);
    EXPECT_EQ(run.errors.rfind("lessoncheck: cannot write to standard output: ", 0), 0U)
        << run.errors;
}

// The new report files are told as the others are: a usage error before
// anything runs, or a file or folder that cannot be written, at once.
TEST(LessonCheck, RefusesAGradeBookOrFeedbackFileBeforeItChecksAnything)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("lessoncheck-test-" + std::to_string(std::random_device{}()));
    const std::string program = program_command("bumporder").front();
    // Its report's file: named after the program's own (bumporder.exe on Windows).
    const std::string named = fs::path(program).filename().string();
    fs::remove_all(folder);
    fs::create_directories(folder / "taken" / (named + ".txt"));
    std::ofstream(folder / "plain-file") << "x";
    struct Row {
        std::vector<std::string> arguments;
        int status;
        std::string error_starts;
    };
    const Row rows[] = {
        {{program, program, "--gradescope", (folder / "results.json").string()},
         2,
         "lessoncheck: --gradescope writes the results of one submission, not of 2\n"},
        {{program, "--feedback", (folder / "plain-file" / "feedback").string()},
         3,
         "lessoncheck: cannot make the folder " + (folder / "plain-file" / "feedback").string() +
             ": "},
        {{program, "--feedback", (folder / "taken").string()},
         3,
         "lessoncheck: cannot write " + (folder / "taken" / (named + ".txt")).string() + ": "},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments = {"bumporder"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const auto run = run_program(lessoncheck(arguments), program_options());
        EXPECT_EQ(run.exit_code, row.status) << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(with_unix_line_ends(run.errors).rfind(row.error_starts, 0), 0U) << run.errors;
    }

    // A folder that is not there yet is made, with a report for each submission.
    // No memory limit, and a second process: the programs may be built with
    // AddressSanitizer, whose leak check at their end runs in a process of its own.
    const auto run = run_program(
        lessoncheck({"bumporder", program, program, "--feedback", (folder / "new" / "fb").string(),
                     "--memory-limit", "0", "--process-limit", "2"}),
        program_options());
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    for (const std::string& name : {named + ".txt", named + " (2).txt"}) {
        std::ifstream file(folder / "new" / "fb" / name);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_NE(text.str().find(": passed, score "), std::string::npos)
            << name << ": " << text.str();
    }
    fs::remove_all(folder);
}

#if !defined(_WIN32) // a cross-built lessoncheck has no compiler to try
TEST(LessonCheck, SaysThatASubmissionThatDidNotCompileWasNotChecked)
{
    const auto run =
        run_program(lessoncheck({"bumpshow", cases_folder() +
                                                 "/bumpshow/known/compile-error-syntax-error.cpp"}),
                    program_options());
    EXPECT_EQ(run.exit_code, 1);
    const std::string last = "\nnot checked: it did not compile\n";
    EXPECT_TRUE(run.output.size() >= last.size() &&
                run.output.compare(run.output.size() - last.size(), last.size(), last) == 0)
        << run.output;
}

// A loop with a semicolon after its while: the compiler warns, and the
// hint of the case that fails leads with that warning in plain words.
TEST(LessonCheck, LeadsTheHintWithTheCompilersWarning)
{
    const auto run = run_program(
        lessoncheck({"launchtick",
                     cases_folder() + "/launchtick/known/time-limit-semicolon-after-while.cpp",
                     "--time-limit", "1"}),
        program_options());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("hint: The compiler warned at line 9: the lines indented under a "
                              "loop"),
              std::string::npos)
        << run.output;
}
#endif

// A folder of cases for bumporder whose known/ holds `known` (name, and the
// program copied there, or "" for a file that is none), gone with it.
class KnownFolder {
  public:
    explicit KnownFolder(const std::vector<std::pair<std::string, std::string>>& known)
        : folder_(std::filesystem::temp_directory_path() /
                  ("lessoncheck_test_known_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(folder_ / "bumporder" / "known");
        std::filesystem::copy_file(cases_folder() + "/bumporder/transcript.case",
                                   folder_ / "bumporder" / "transcript.case");
        for (const auto& [name, program] : known) {
            const std::filesystem::path path = folder_ / "bumporder" / "known" / name;
            if (program.empty()) {
                std::ofstream(path) << "notes\n";
            }
            else {
                std::filesystem::copy_file(program, path);
            }
        }
    }
    ~KnownFolder()
    {
        std::filesystem::remove_all(folder_);
    }
    KnownFolder(const KnownFolder&) = delete;
    KnownFolder& operator=(const KnownFolder&) = delete;

    std::string path() const
    {
        return folder_.string();
    }

  private:
    std::filesystem::path folder_;
};

// Each known version gets a line: whether it got the kind its name starts
// with, and what it got where not; a name without a kind is a failure too.
TEST(LessonCheck, SaysOfEachKnownVersionWhetherItGotItsKind)
{
    const std::string bumporder = program_command("bumporder").front();
    const std::string bumpshow = program_command("bumpshow").front();
    // A Windows program runs only under a name that ends in .exe.
    const std::string exe = programs_are_windows_programs() ? ".exe" : "";
    const KnownFolder folder({{"passed-itself" + exe, bumporder},
                              {"wrong-output-another-program" + exe, bumpshow},
                              {"wrong-output-itself" + exe, bumporder},
                              {"notes.txt", ""}});
    const std::string report = folder.path() + "/class.json";
    // No memory limit, and a second process: the programs may be built with
    // AddressSanitizer, whose leak check at their end runs in a process of its own.
    const auto run =
        run_program(lessoncheck({"selftest", "bumporder", "--cases", folder.path(), "--json",
                                 report, "--memory-limit", "0", "--process-limit", "2"}),
                    program_options());
    EXPECT_EQ(run.exit_code, 1) << run.errors;
    for (const std::string& line : {
             std::string("\n4 known versions of bumporder in "),
             std::string("\n  FAILED  notes.txt: its name does not start with a kind and \"-\""),
             "\n  ok      passed-itself" + exe + ": passed\n",
             "\n  ok      wrong-output-another-program" + exe + ": wrong-output\n",
             "\n  FAILED  wrong-output-itself" + exe +
                 ": wrong-output, but it got passed: it passed every case\n",
             std::string("\nknown versions that got their kind: 2 of 4\n"),
         }) {
        EXPECT_NE(with_unix_line_ends(run.output).find(line), std::string::npos)
            << "no \"" << line << "\" in\n"
            << run.output;
    }
    std::ifstream written(report);
    const std::string json((std::istreambuf_iterator<char>(written)),
                           std::istreambuf_iterator<char>());
    EXPECT_NE(json.find("/known/wrong-output-another-program" + exe + "\", \"status\": \"failed\""),
              std::string::npos)
        << json;
}

TEST(LessonCheck, SaysWhenAProgramHasNoKnownVersions)
{
    const KnownFolder folder({});
    const auto run = run_program(lessoncheck({"selftest", "bumporder", "--cases", folder.path()}),
                                 program_options());
    EXPECT_EQ(run.exit_code, 1) << run.errors;
    EXPECT_EQ(run.output.rfind("no known versions of bumporder: there is nothing in ", 0), 0U)
        << run.output;
}

TEST(LessonCheck, RefusesASelftestThatNamesNoOneProgram)
{
    const std::vector<std::string> rows[] = {
        {"selftest"},
        {"selftest", "bumporder", "stopmean"},
        {"selftest", "bumporder", "--level", "all"},
        {"selftest", "no-such-program"},
    };
    for (const std::vector<std::string>& row : rows) {
        const auto run = run_program(lessoncheck(row), program_options());
        EXPECT_EQ(run.exit_code, 2) << row.back();
        EXPECT_EQ(run.output, "") << row.back();
        EXPECT_EQ(run.errors.rfind("lessoncheck: ", 0), 0U) << run.errors;
    }
}

#if !defined(_WIN32) // a cross-built lessoncheck has no compiler to try
// Without --cases, the known versions beside the cases it reads.
TEST(LessonCheck, ChecksTheKnownVersionsBesideItsCases)
{
    const auto run = run_program(lessoncheck({"selftest", "bumporder"}), program_options());
    EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find("\n  ok      wrong-output-direct.cpp: wrong-output\n"),
              std::string::npos)
        << run.output;
}
#endif

} // namespace

namespace {

using namespace testing_support;

// A regrade against the JSON report of the run before it: what changed
// since, after the run's own report; an earlier report that cannot be read
// is told with its cause before anything runs.
TEST(LessonCheck, ComparesARegradeWithTheRunBefore)
{
    const std::string report =
        (std::filesystem::temp_directory_path() /
         ("lessoncheck_test-compare-" + std::to_string(std::random_device()()) + ".json"))
            .string();
    const std::string program = program_command("bumporder").front();
    // No memory limit, and a second process: the programs may be built with
    // AddressSanitizer, whose leak check at their end runs in a process of its own.
    const auto first = run_program({LESSONCHECK_PATH, "bumporder", program, "--json", report,
                                    "--memory-limit", "0", "--process-limit", "2"},
                                   program_options());
    ASSERT_EQ(first.exit_code, 0) << first.output << first.errors;
    const auto again = run_program({LESSONCHECK_PATH, "bumporder", program, "--compare", report,
                                    "--memory-limit", "0", "--process-limit", "2"},
                                   program_options());
    EXPECT_EQ(again.exit_code, 0) << again.errors;
    const std::string output = with_unix_line_ends(again.output);
    const std::size_t since = output.find("\n\nsince " + report + " (checked ");
    EXPECT_NE(since, std::string::npos) << output;
    EXPECT_LT(output.find(" passed, 0 failed\n"), since) << output;
    const std::string last = "):\n  no change\n";
    EXPECT_TRUE(output.size() > last.size() &&
                output.compare(output.size() - last.size(), last.size(), last) == 0)
        << output;

    std::ofstream(report) << "{\"program\": \"bumporder\"}";
    const auto not_a_report = run_program(
        {LESSONCHECK_PATH, "bumporder", program, "--compare", report}, program_options());
    EXPECT_EQ(not_a_report.exit_code, 2);
    EXPECT_EQ(not_a_report.output, "");
    EXPECT_EQ(with_unix_line_ends(not_a_report.errors),
              "lessoncheck: --compare: " + report +
                  ": it is not a JSON report of lessoncheck's (--json): the report has no "
                  "\"submissions\"\n");
    std::filesystem::remove(report);
    const auto missing = run_program({LESSONCHECK_PATH, "bumporder", program, "--compare", report,
                                      "--memory-limit", "0", "--process-limit", "2"},
                                     program_options());
    EXPECT_EQ(missing.exit_code, 2);
    EXPECT_EQ(missing.output, "");
    EXPECT_EQ(missing.errors.rfind("lessoncheck: --compare: cannot read " + report + ": ", 0), 0U)
        << missing.errors;
}

} // namespace
