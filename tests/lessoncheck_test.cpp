// lessoncheck's own failures, through a real lessoncheck: each is told on
// standard error with its cause, and exit status 1; what it says of a
// submission that it could not check; and selftest over known versions.
#include "files.hpp"
#include "programs.hpp"
#include "submission.hpp"
#include "text.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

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
    EXPECT_EQ(run.exit_code, 1);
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
    EXPECT_EQ(run.exit_code, 1);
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
        {{program, "--gradescope", (folder / "results.json").string(), "--gradescope-hidden",
          "later"},
         2,
         "lessoncheck: --gradescope-hidden is after_due_date, after_published or hidden, not "
         "later\n"},
        {{program, "--gradescope-hidden", "hidden"},
         2,
         "lessoncheck: --gradescope-hidden says how Gradescope's results show a hidden case: "
         "name their file with --gradescope\n"},
        {{program, "--feedback", (folder / "plain-file" / "feedback").string()},
         1,
         "lessoncheck: cannot make the folder " + (folder / "plain-file" / "feedback").string() +
             ": "},
        {{program, "--feedback", (folder / "taken").string()},
         1,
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

// No report is written over what the command reads, or over another
// report: each is a usage error before anything runs, and the files stay.
TEST(LessonCheck, RefusesAReportWrittenOverASubmissionACaseOrAnotherReport)
{
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("lessoncheck-test-" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder / "cases" / "thricestep");
    fs::copy_file(fs::path(cases_folder()) / "thricestep" / "table.case",
                  folder / "cases" / "thricestep" / "table.case");
    const std::string ana = (folder / "ana" / "thricestep.cpp").string();
    const std::string bo = (folder / "bo" / "thricestep.cpp").string();
    for (const std::string& source : {ana, bo}) {
        fs::create_directories(fs::path(source).parent_path());
        std::ofstream(source) << "// a learner's own\n";
    }
    const std::string case_file = (folder / "cases" / "thricestep" / "table.case").string();
    const std::string report = (folder / "class.csv").string();
    struct Row {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Row rows[] = {
        {{ana, bo, "--csv", ana}, "--csv " + ana + " is a submission"},
        {{(folder / "ana").string(), "--markdown", ana},
         "--markdown " + ana + " is a submission's file"},
        {{ana, "--json", case_file}, "--json " + case_file + " is a case file"},
        {{ana, "--csv", report, "--junit", (folder / "." / "class.csv").string()},
         "--junit " + (folder / "." / "class.csv").string() + " is also the file of --csv"},
    };
    for (const Row& row : rows) {
        std::vector<std::string> arguments = {"thricestep", "--cases", (folder / "cases").string()};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        const auto run = run_program(lessoncheck(arguments), program_options());
        EXPECT_EQ(run.exit_code, 2) << run.errors;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(with_unix_line_ends(run.errors).rfind("lessoncheck: " + row.error + ": give ", 0),
                  0U)
            << run.errors;
    }
    for (const std::string& source : {ana, bo}) {
        std::ifstream file(source);
        std::stringstream text;
        text << file.rdbuf();
        EXPECT_EQ(text.str(), "// a learner's own\n") << source;
    }
    EXPECT_EQ(fs::file_size(case_file),
              fs::file_size(fs::path(cases_folder()) / "thricestep" / "table.case"));
    EXPECT_FALSE(fs::exists(report));
    fs::remove_all(folder);
}

#if !defined(_WIN32)
// A folder for temporary files that cannot hold its programs (it cannot be
// written, or its file system refuses to run programs) is told once, before
// anything runs, with what to do; never as each submission's failure. The
// folders are file systems of their own, mounted in a mount namespace of
// the test's own.
TEST(LessonCheck, RefusesAFolderForTemporaryFilesThatCannotHoldItsPrograms)
{
    const std::string unshare = lessoncheck::find_on_path("unshare");
    if (geteuid() != 0 || unshare.empty() ||
        run_program({unshare, "-m", "true"}, program_options()).exit_code != 0) {
        GTEST_SKIP() << "a file system of the test's own is mounted with unshare -m, as root";
    }
    const struct {
        const char* what;
        const char* mount_options;
        const char* advice;
    } rows[] = {
        {"mounted noexec", "noexec", "a folder on a file system that allows programs to run"},
        {"read-only", "ro", "a folder that you can write to"},
    };
    const ScratchFolder scratch("lessoncheck-tmpdir-");
    const std::string folder = scratch.folder();
    const std::string submission = program_command("stopmean").front();
    for (const auto& row : rows) {
        const auto run =
            run_program({unshare, "-m", "sh", "-c",
                         std::string("mount -t tmpfs -o size=1m,") + row.mount_options +
                             " tmpfs \"$1\" && TMPDIR=\"$1\" exec \"$2\" stopmean \"$3\" \"$3\"",
                         "sh", folder, LESSONCHECK_PATH, submission},
                        program_options());
        EXPECT_EQ(run.exit_code, 1) << row.what << ": " << run.start_error << run.errors;
        EXPECT_EQ(run.output, "") << row.what; // nothing was checked
        EXPECT_EQ(run.errors.rfind("lessoncheck: the folder for temporary files " + folder +
                                       " cannot hold the programs that lessoncheck runs (",
                                   0),
                  0U)
            << row.what << ": " << run.errors;
        EXPECT_NE(run.errors.find("set TMPDIR to " + std::string(row.advice)), std::string::npos)
            << row.what << ": " << run.errors;
        EXPECT_EQ(count_of(run.errors, "\n"), 1U) << row.what << ": " << run.errors;
    }
}
#endif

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

// A submission that is not there was not compiled: it could not start,
// and the others of the class are checked as ever.
TEST(LessonCheck, SaysThatASubmissionThatIsNotThereCouldNotStart)
{
    const auto run = run_program(
        lessoncheck({"bumpshow", cases_folder() + "/bumpshow/known/compile-error-syntax-error.cpp",
                     "no-such-submission.cpp"}),
        program_options());
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.output.find("\ncannot-start: there is no file no-such-submission.cpp\n"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("not checked: 1 did not compile, 1 could not start\n"),
              std::string::npos)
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
    const auto run = run_program(
        lessoncheck({"selftest", "bumporder", "--cases", folder.path(), "--json", report,
                     "--memory-limit", "0", "--process-limit", "2", "--time-limit", "20"}),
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
        {"selftest", "bumporder", "--gradescope", "results.json"},
        {"selftest", "bumporder", "--compare", "old.json"},
        {"selftest", "bumporder", "--gradescope-hidden", "hidden"},
        {"selftest", "bumporder", "--shard", "1/2"},
        {"--list", "--csv", "cases.csv"},
    };
    for (const std::vector<std::string>& row : rows) {
        const auto run = run_program(lessoncheck(row), program_options());
        EXPECT_EQ(run.exit_code, 2) << row.back();
        EXPECT_EQ(run.output, "") << row.back();
        EXPECT_EQ(run.errors.rfind("lessoncheck: ", 0), 0U) << run.errors;
    }
}

// After "--" every word is a submission, one whose name starts with "-" too.
TEST(LessonCheck, TakesEveryWordAfterTwoDashesAsASubmission)
{
    const ScratchFolder scratch("lessoncheck_test-dashes-");
    const std::string program = program_command("bumporder").front();
    const std::string exe = programs_are_windows_programs() ? ".exe" : "";
    std::filesystem::copy_file(program, scratch.folder() + "/-2" + exe);
    RunOptions options = program_options();
    options.folder = scratch.folder();
    // No memory limit: the programs may be built with AddressSanitizer.
    const auto run = run_program(
        lessoncheck({"bumporder", "--memory-limit", "0", "--process-limit", "2", "--", "-2" + exe}),
        options);
    EXPECT_EQ(run.exit_code, 0) << run.output << run.errors;
    EXPECT_NE(run.output.find(" passed, 0 failed"), std::string::npos) << run.output;
    const auto without = run_program(lessoncheck({"bumporder", "-2" + exe}), options);
    EXPECT_EQ(without.exit_code, 2);
    EXPECT_EQ(without.errors.rfind("lessoncheck: unknown option -2", 0), 0U) << without.errors;
}

std::string text_of_file(const std::string& path);

// The cases in the order that the teacher's file "order" gives, or their
// "order: N" headers, else by name; at --level all the lesson's first, in
// every report.
TEST(LessonCheck, ReportsTheCasesInTheTeachersOrderTheLessonsFirst)
{
    namespace fs = std::filesystem;
    struct Setup {
        const char* how;
        std::string order_file, first_header, second_header;
        bool by_name; // a-second comes first
    };
    const Setup setups[] = {
        {"order file", "b-first\n0-edge\na-second\n", "", "", false},
        {"order headers", "", "order: 1\n", "order: 2\n", false},
        {"neither", "", "", "", true},
    };
    for (const Setup& setup : setups) {
        const ScratchFolder scratch("lessoncheck_test-order-");
        const std::string cases = scratch.folder() + "/cases/bumporder";
        fs::create_directories(cases);
        const std::string lessons = std::string(LESSONCHECK_SOURCE_CASES) + "/bumporder/";
        const std::string transcript = text_of_file(lessons + "transcript.case");
        fs::copy_file(lessons + "transcript.case", cases + "/transcript.case");
        std::ofstream(cases + "/b-first.case", std::ios::binary)
            << setup.first_header << transcript;
        std::ofstream(cases + "/a-second.case", std::ios::binary)
            << setup.second_header << transcript;
        fs::copy_file(lessons + "junk-input-and-arguments.case", cases + "/0-edge.case");
        if (!setup.order_file.empty()) {
            std::ofstream(cases + "/order") << setup.order_file;
        }
        std::vector<std::string> words = {"bumporder",       program_command("bumporder").front(),
                                          "--cases",         scratch.folder() + "/cases",
                                          "--level",         "all",
                                          "--memory-limit",  "0",
                                          "--process-limit", "2"};
        const std::vector<std::string> reports = {"csv",   "json",     "gradescope",
                                                  "junit", "markdown", "html"};
        for (const std::string& report : reports) {
            words.insert(words.end(), {"--" + report, scratch.folder() + "/report." + report});
        }
        const auto run = run_program(lessoncheck(words), program_options());
        EXPECT_EQ(run.exit_code, 0) << setup.how << run.output << run.errors;
        std::vector<std::pair<std::string, std::string>> texts = {{"output", run.output}};
        for (const std::string& report : reports) {
            texts.push_back({report, text_of_file(scratch.folder() + "/report." + report)});
        }
        for (const auto& [name, text] : texts) {
            std::size_t first = text.find("b-first"), second = text.find("a-second");
            if (setup.by_name) {
                std::swap(first, second);
            }
            const std::size_t edge = text.find("0-edge");
            EXPECT_TRUE(first < second && second < edge && edge != std::string::npos)
                << setup.how << ", " << name << ":\n"
                << text;
        }
    }
}

// The changes that pass every case of a copy of launchtick's cases: each
// accepted one with its reason, the rest and the stale ones named, by
// `variants --accepted` (exit 1 unless all are accepted and none is stale) and by selftest.
TEST(LessonCheck, TellsTheAcceptedChangesThatPassEveryCaseFromTheOthers)
{
    namespace fs = std::filesystem;
    const ScratchFolder scratch("lessoncheck_test-accepted-");
    const std::string cases = scratch.folder() + "/launchtick";
    fs::create_directories(cases + "/known");
    const std::string lesson = std::string(LESSONCHECK_SOURCE_CASES) + "/launchtick";
    for (const fs::directory_entry& entry : fs::directory_iterator(lesson)) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".case" || name == "launchtick.variants" ||
            name == "accepted-variants") {
            fs::copy_file(entry.path(), cases + "/" + name);
        }
    }
    const std::string exe = programs_are_windows_programs() ? ".exe" : "";
    fs::copy_file(program_command("launchtick").front(), cases + "/known/passed-itself" + exe);
    const std::vector<std::string> accepted = {"variants", "launchtick", "--cases",
                                               scratch.folder(), "--accepted"};
    // A longer time limit than a learner's: the suite runs many tests at once, and under
    // wine on a busy machine a program can take longer than 2 s to start.
    const std::vector<std::string> selftest = {
        "selftest", "launchtick",      "--cases", scratch.folder(), "--memory-limit",
        "0",        "--process-limit", "2",       "--time-limit",   "20"};
    auto expect_lines = [](const std::string& output, const std::vector<std::string>& lines) {
        for (const std::string& line : lines) {
            EXPECT_NE(with_unix_line_ends(output).find(line), std::string::npos)
                << "no \"" << line << "\" in\n"
                << output;
        }
    };

    const auto all = run_program(lessoncheck(accepted), program_options());
    EXPECT_EQ(all.exit_code, 0) << all.output << all.errors;
    expect_lines(all.output, {"launchtick: 4 small changes pass every case, 4 accepted in "});
    const auto listed = run_program(lessoncheck(selftest), program_options());
    EXPECT_EQ(listed.exit_code, 0) << listed.output << listed.errors;
    expect_lines(listed.output,
                 {"\n4 small changes to the model answer pass all 15 cases, accepted in "
                  "accepted-variants:\n  line 17's `counter = 0` is `counter = -1`\n      a start "
                  "of 0 or less counts nothing"});
    EXPECT_EQ(listed.output.find("not accepted"), std::string::npos) << listed.output;

    std::ofstream(cases + "/accepted-variants", std::ios::binary | std::ios::trunc)
        << "# one left out, one stale\n"
           "line 8's `int counter = 0` is `int counter = 1`\n  read first\n"
           "line 8's `int counter = 0` is `int counter = -1`\n  read first\n"
           "line 8's `int counter = 0` is `int counter`\n  read first\n"
           "line 9's `x` is `y`\n  no such change\n";
    const auto some = run_program(lessoncheck(accepted), program_options());
    EXPECT_EQ(some.exit_code, 1) << some.output << some.errors;
    expect_lines(some.output,
                 {"launchtick: 4 small changes pass every case, 3 accepted in ",
                  "\nnot accepted: line 17's `counter = 0` is `counter = -1` (add a case",
                  "\nno longer passes: line 9's `x` is `y` (line 8 of "});
    const auto told = run_program(lessoncheck(selftest), program_options());
    EXPECT_EQ(told.exit_code, 0) << told.output << told.errors;
    expect_lines(told.output,
                 {"\n1 small change to the model answer passes all 15 cases and is not accepted ",
                  "\n  line 17's `counter = 0` is `counter = -1`\n\n3 small changes",
                  "\naccepted-variants lists 1 small change that no longer passes every case",
                  "\n  line 9's `x` is `y` (line 8 of accepted-variants)\n"});

    std::ofstream(cases + "/accepted-variants", std::ios::binary | std::ios::trunc)
        << "line 8's `int counter = 0` is `int counter = 1`\n";
    const auto bad = run_program(lessoncheck(accepted), program_options());
    EXPECT_EQ(bad.exit_code, 1) << bad.output << bad.errors;
    expect_lines(bad.errors, {"accepted-variants: line 1: `line 8's `int counter = 0` is `int "
                              "counter = 1`` has no reason"});
}

std::string text_of_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// A report's text with what differs from run to run taken out: the date,
// and the seconds that each case took.
std::string without_date_and_times(std::string text)
{
    for (const char* moving :
         {R"("date": "[^"]*")", R"("seconds": [-+.0-9e]+)", R"(time="[.0-9]+")", "Checked [^ ]+ by",
          R"("execution_time": [.0-9]+)"}) {
        text = std::regex_replace(text, std::regex(moving), "");
    }
    return text;
}

// Where `text` holds a byte a learner may have written raw: a control
// character but a line end and a tab, a byte that is not UTF-8, or a turn
// of direction; npos where none.
std::size_t raw_byte_at(const std::string& text)
{
    for (std::size_t at = 0; at < text.size();) {
        const lessoncheck::Utf8Character character = lessoncheck::utf8_at(text, at);
        const unsigned long code = character.code;
        if (character.size == 0 || (code < 0x20 && code != '\n' && code != '\t') ||
            (code >= 0x7F && code < 0xA0) || (code >= 0x202A && code <= 0x202E) ||
            (code >= 0x2066 && code <= 0x2069)) {
            return at;
        }
        at += character.size;
    }
    return std::string::npos;
}

// A class checked once, and in three parts (--shard K/N), each with its
// JSON, and the parts merged: every report is that of one run, dates and
// times aside. A learner's control characters, bytes that are not UTF-8 and
// a flood are shown escaped in each, after the round trip through JSON too.
TEST(LessonCheck, MergesTheClassesPartsAsOneRun)
{
    const ScratchFolder scratch("lessoncheck_test-shards-");
    const std::string at = scratch.folder() + "/";
    std::vector<std::string> given = {program_command("bumporder").front(),
                                      program_command("bumpshow").front(),
                                      program_command("thricestep").front()};
#if !defined(_WIN32) // a cross-built lessoncheck has no compiler to try
    std::ofstream(at + "bumporder.cpp")
        << "#include <iostream>\nint main() {\n"
           "    std::cout << \"before: \\x1b[31mi\\a = 5\\r\\n\\xff\\xfe \\xc3( "
           "\\u202E\\x01\\n\";\n"
           "    for (int i = 0; i < 3000; ++i) std::cout << \"i++ = 6  i++ = 5\\n\";\n}\n";
    given.push_back(at + "bumporder.cpp");
#endif
    const std::vector<std::string> formats = {"csv", "json", "html", "junit", "markdown"};
    auto check = [&](std::vector<std::string> words) {
        std::vector<std::string> arguments = {"bumporder"};
        arguments.insert(arguments.end(), given.begin(), given.end());
        // No memory limit: the programs may be built with AddressSanitizer. A
        // time limit that a busy machine (wine's one server, say) cannot reach:
        // the two runs must give the same verdicts.
        arguments.insert(arguments.end(), {"--level", "all", "--memory-limit", "0",
                                           "--process-limit", "2", "--time-limit", "20"});
        arguments.insert(arguments.end(), words.begin(), words.end());
        return run_program(lessoncheck(arguments), program_options());
    };
    std::vector<std::string> whole = {"--feedback", at + "whole-feedback"};
    std::vector<std::string> merge = {"merge", "--feedback", at + "merged-feedback"};
    for (const std::string& format : formats) {
        whole.insert(whole.end(), {"--" + format, at + "whole." + format});
    }
    const auto once = check(whole);
    EXPECT_EQ(once.exit_code, 1) << once.output << once.errors;
    for (const char* shard : {"1", "2", "3"}) {
        const auto part =
            check({"--shard", std::string(shard) + "/3", "--json", at + shard + ".json"});
        EXPECT_LE(part.exit_code, 1) << part.output << part.errors;
        merge.push_back(at + shard + ".json");
    }
    for (const std::string& format : formats) {
        merge.insert(merge.end(), {"--" + format, at + "merged." + format});
    }
    const auto merged = run_program(lessoncheck(merge), program_options());
    EXPECT_EQ(merged.exit_code, 1) << merged.errors;
    EXPECT_EQ(with_unix_line_ends(merged.output),
              "3 parts, " + std::to_string(given.size()) + " submissions: 1 passed, " +
                  std::to_string(given.size() - 1) + " failed\n");
    for (const std::string& format : formats) {
        const std::string one = text_of_file(at + "whole." + format);
        const std::string again = text_of_file(at + "merged." + format);
        EXPECT_FALSE(one.empty()) << format;
        EXPECT_EQ(without_date_and_times(again), without_date_and_times(one)) << format;
        for (const std::string& text : {one, again}) {
            EXPECT_EQ(raw_byte_at(text), std::string::npos) << format;
        }
#if !defined(_WIN32)
        // The page, the JSON and the JUnit file show the screens; the
        // Markdown, the first difference alone.
        const std::vector<std::string> shown =
            format == "csv" ? std::vector<std::string>{}
            : format == "markdown"
                ? std::vector<std::string>{"\xE2\x90\x9B[31mi"}
                : std::vector<std::string>{"\xE2\x90\x9B[31mi", "\\xFF", "\\u202E", "times)"};
        for (const std::string& escaped : shown) {
            EXPECT_NE(again.find(escaped), std::string::npos) << format << ": " << escaped;
        }
#endif
    }
    // Each learner's feedback report, the same file by the same name.
    std::size_t feedback = 0;
    for (const auto& entry : std::filesystem::directory_iterator(at + "whole-feedback")) {
        const std::string name = entry.path().filename().string();
        const std::string report = text_of_file(entry.path().string());
        EXPECT_EQ(text_of_file(at + "merged-feedback/" + name), report) << name;
        EXPECT_EQ(raw_byte_at(report), std::string::npos) << name;
        ++feedback;
    }
    EXPECT_EQ(feedback, given.size());
    const std::string json = text_of_file(at + "whole.json");
    EXPECT_NE(json.find("\"by_submission\": ["), std::string::npos) << json;

    // The Gradescope results of a class of one, merged from its one part.
    const auto alone = run_program(
        lessoncheck({"bumporder", given[1], "--memory-limit", "0", "--process-limit", "2", "--json",
                     at + "alone.json", "--gradescope", at + "alone.gradescope"}),
        program_options());
    EXPECT_EQ(alone.exit_code, 1) << alone.errors;
    const auto graded = run_program(
        lessoncheck({"merge", at + "alone.json", "--gradescope", at + "merged.gradescope"}),
        program_options());
    EXPECT_EQ(graded.exit_code, 1) << graded.errors;
    EXPECT_EQ(without_date_and_times(text_of_file(at + "merged.gradescope")),
              without_date_and_times(text_of_file(at + "alone.gradescope")));

    // What is refused, with exit status 2: a part of another program,
    // --gradescope-hidden without --gradescope, a report over a part, no
    // report, Gradescope's results of more than one submission, a part that
    // is no part.
    std::ofstream(at + "other.json")
        << std::string(json).replace(json.find("\"bumporder\""), 11, "\"stopmean\"");
    const std::vector<std::vector<std::string>> refused = {
        lessoncheck({"merge", at + "1.json", at + "other.json", "--csv", at + "x.csv"}),
        lessoncheck({"merge", at + "1.json", "--gradescope-hidden", "hidden", "--csv", at + "x"}),
        lessoncheck({"merge", at + "1.json", "--html", at + "1.json"}),
        lessoncheck({"merge", at + "1.json"}),
        lessoncheck({"merge", at + "1.json", at + "2.json", "--gradescope", at + "x.json"}),
        lessoncheck({"bumporder", given[0], "--shard", "3/2"}),
        lessoncheck({"bumporder", given[0], given[1], "--shard", "3/4"}),
    };
    for (const auto& command : refused) {
        const auto run = run_program(command, program_options());
        EXPECT_EQ(run.exit_code, 2) << command[2] << ": " << run.errors;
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
