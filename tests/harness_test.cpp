// The limits that keep a faulty program from stalling the suite, and how a
// program that cannot be started is told, tried on a helper program that
// misbehaves on purpose.
#include "judge.hpp"
#include "run_case.hpp"
#include "run_program.hpp"
#include "terminal_session.hpp"
#include "text_report.hpp"
#include "words.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#if defined(__linux__)
#include <sys/shm.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace {

using runner::run_program;
using runner::RunOptions;
using runner::TerminalSession;
using State = TerminalSession::State;

std::vector<std::string> helper(const std::string& mode)
{
    return {HELPER_PATH, mode};
}

#if defined(_WIN32)
constexpr const char* kMissingFileReason = ""; // Windows' words differ from version to version
constexpr int kBadMemoryAccess = static_cast<int>(0xC0000005u);
const std::string kBadMemoryAccessName = "0xC0000005 (an access violation: a bad memory access)";
#else
constexpr const char* kMissingFileReason = "No such file or directory";
constexpr int kBadMemoryAccess = SIGSEGV;
const std::string kBadMemoryAccessName = "SIGSEGV (a bad memory access)";
#endif

TEST(RunProgram, KillsAProgramThatRunsPastTheTimeLimit)
{
    RunOptions options;
    options.limits.time = std::chrono::milliseconds(300);
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_program(helper("sleep"), options);
    EXPECT_TRUE(run.timed_out);
    EXPECT_EQ(run.exit_code, -1);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(RunProgram, KillsAProgramThatFloodsItsOutput)
{
    RunOptions options;
    options.limits.output_bytes = 10000;
    const auto run = run_program(helper("flood"), options);
    EXPECT_TRUE(run.hit_output_limit);
    EXPECT_FALSE(run.timed_out);
    EXPECT_EQ(run.output.size(), 10000U);
    EXPECT_EQ(runner::crlf_to_lf(run.output).substr(0, 4), "y\ny\n");
}

// A start error: "cannot start <path>: <reason>", with this system's words
// for a missing file where they are known.
void expect_start_error(const std::string& error, const std::string& path)
{
    const std::string start = "cannot start " + path + ": ";
    EXPECT_EQ(error.substr(0, start.size()), start);
    EXPECT_GT(error.size(), start.size()) << "no reason given";
    if (*kMissingFileReason != '\0') {
        EXPECT_EQ(error, start + kMissingFileReason);
    }
}

const std::string kMissingFolder = "/nonexistent/folder";
#if defined(_WIN32)
const std::string kMissingFolderNamed = HELPER_PATH; // Windows does not say which one is missing
#else
const std::string kMissingFolderNamed = kMissingFolder;
#endif

// What a program that cannot be started writes, from one that did.
const std::string kSaysCannotStart = "cannot start ./thricestep: No such file or directory\n";

TEST(RunProgram, SaysWhyAProgramCannotStart)
{
    const auto run = run_program({"/nonexistent/bumpshow"});
    expect_start_error(run.start_error, "/nonexistent/bumpshow");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.exit_code, -1);
}

TEST(RunProgram, SaysWhyAProgramCannotStartInAMissingFolder)
{
    RunOptions options;
    options.folder = kMissingFolder;
    const auto run = run_program(helper("echo"), options);
    expect_start_error(run.start_error, kMissingFolderNamed);
    EXPECT_EQ(run.exit_code, -1);
}

TEST(RunProgram, TakesAProgramThatSaysItCannotStartAsOneThatRan)
{
    const auto run = run_program(helper("says-cannot-start"));
    EXPECT_EQ(run.start_error, "");
    EXPECT_EQ(runner::crlf_to_lf(run.errors), kSaysCannotStart);
    EXPECT_EQ(run.exit_code, 127);
}

#if !defined(_WIN32)
TEST(RunProgram, GivesWhatTheProgramWroteOnDescriptor3)
{
    RunOptions options;
    options.pipe_on_fd3 = true;
    const auto run = run_program(helper("write-fd3"), options);
    EXPECT_EQ(run.fd3_output, "three\n");
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.exit_code, 0);
}
#endif

TEST(RunProgram, EndsWhatTheProgramStarted)
{
    // The helper leaves a sleeping copy behind it, holding its output open;
    // the run must not wait for it or leave it running.
    const auto started = std::chrono::steady_clock::now();
    const auto run = run_program(helper("leave-child"));
    EXPECT_EQ(runner::crlf_to_lf(run.output), "started\n");
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

#if !defined(_WIN32)
// A daemon (a session of its own, and a double fork) is out of the run's
// process group: it must end with the run all the same. (On Windows the
// job holds every process that a program starts.)
TEST(RunProgram, EndsADaemonThatTheProgramLeftBehind)
{
    const auto run = run_program(helper("daemon"));
    const std::string said = "daemon ";
    ASSERT_EQ(run.output.compare(0, said.size(), said), 0) << run.output;
    const std::string proc = "/proc/" + std::to_string(std::stol(run.output.substr(said.size())));
    if (!std::filesystem::exists("/proc/self")) {
        GTEST_SKIP() << "no /proc here to look for the daemon in";
    }
    EXPECT_FALSE(std::filesystem::exists(proc)) << "the daemon is still running";
}
#endif

#if defined(__linux__)
// A limit for all of a run's processes together, which no one of them
// reaches alone: through a pipe, and at a terminal. (No limit for each
// process: AddressSanitizer cannot start under one.)
TEST(RunProgram, StopsProcessesThatHoldTooMuchMemoryTogether)
{
    RunOptions options;
    options.limits.total_memory_bytes = 256 << 20;
    const auto run = run_program(helper("allocate-in-children"), options);
    EXPECT_TRUE(run.hit_memory_limit);
    EXPECT_EQ(run.output, "");
}

// A bound on processes that the runner counts itself: it holds for any
// user, where the system's (RLIMIT_NPROC) would count all of theirs.
TEST(RunProgram, StopsAProgramWithMoreProcessesThanTheLimit)
{
    RunOptions options;
    options.limits.processes = 20;
    const auto run = run_program(helper("fork-many"), options);
    EXPECT_TRUE(run.hit_process_limit);
    EXPECT_EQ(run.output, "");
}

// Threads count as processes: a hundred of them, in one process, are over
// a limit of 20.
TEST(RunProgram, CountsThreadsAsProcesses)
{
    RunOptions options;
    options.limits.processes = 20;
    const auto run = run_program(helper("threads"), options);
    EXPECT_TRUE(run.hit_process_limit);
    EXPECT_EQ(run.output, "");
}

// A program under the filter of one process: each fork fails at once,
// and so nothing is over the limit that the runner counts.
TEST(RunProgram, RefusesAConfinedProgramAnyProcessOfItsOwn)
{
    RunOptions options;
    options.limits.processes = 20;
    options.confined_processes = 1;
    const auto run = run_program(helper("fork-many"), options);
    EXPECT_FALSE(run.hit_process_limit);
    EXPECT_EQ(run.output, "done\n");
}

// A confined program makes no socket, of any family, and no io_uring, which
// can make one; a pair of connected sockets reaches nothing, and is made.
// Unconfined, each is made (where the system has io_uring).
TEST(RunProgram, RefusesAConfinedProgramEverySocketButAPair)
{
    RunOptions options;
    options.confined_processes = 1;
    const auto run = run_program(helper("sockets"), options);
    EXPECT_EQ(run.output, "inet failed\ninet6 failed\nunix failed\nnetlink failed\npair made\n"
                          "io_uring failed\n");
    const auto free = run_program(helper("sockets"), RunOptions());
    EXPECT_EQ(free.output.substr(0, free.output.find("io_uring")),
              "inet made\ninet6 made\nunix made\nnetlink made\npair made\n");
}

// Without bubblewrap a program shares the machine's IPC namespace: a
// confined one can neither read nor attach a segment of its user's by its
// id. Unconfined, it can.
TEST(RunProgram, RefusesAConfinedProgramTheMachinesSharedMemory)
{
    const int segment = shmget(IPC_PRIVATE, 4096, IPC_CREAT | 0600);
    ASSERT_GE(segment, 0);
    std::vector<std::string> command = helper("shared-memory");
    command.push_back(std::to_string(segment));
    RunOptions options;
    options.confined_processes = 1;
    const auto confined = run_program(command, options);
    const auto free = run_program(command, RunOptions());
    shmctl(segment, IPC_RMID, nullptr);
    EXPECT_EQ(confined.output, "not read, not attached\n");
    EXPECT_EQ(free.output, "read, attached\n");
}

// No keyring of the runner's: the program starts with a session keyring of
// its own, where the system has keyrings.
TEST(RunProgram, GivesTheProgramASessionKeyringOfItsOwn)
{
    constexpr long kGetKeyringId = 0, kSessionKeyring = -3; // KEYCTL_*, KEY_SPEC_*
    const long own = syscall(SYS_keyctl, kGetKeyringId, kSessionKeyring, 1);
    if (own < 0) {
        GTEST_SKIP() << "no keyrings here";
    }
    RunOptions options;
    const auto run = run_program(helper("session-keyring"), options);
    ASSERT_EQ(run.exit_code, 0);
    EXPECT_GT(std::atol(run.output.c_str()), 0) << run.output;
    EXPECT_NE(run.output, std::to_string(own) + "\n");
}

TEST(TerminalSession, StopsProcessesThatHoldTooMuchMemoryTogether)
{
    runner::TerminalOptions options;
    options.limits.total_memory_bytes = 256 << 20;
    TerminalSession session(helper("allocate-in-children"), options);
    EXPECT_EQ(session.wait_for_input_or_end(), State::memory_limit);
}
#endif

TEST(RunProgram, NamesWhatEndedAProgramThatCrashed)
{
    const auto run = run_program(helper("crash"));
    EXPECT_EQ(run.signal, kBadMemoryAccess);
    EXPECT_EQ(lessoncheck::signal_words(run.signal), kBadMemoryAccessName);
    EXPECT_EQ(run.exit_code, -1);
}

// Skips a terminal test where this system has no terminal runs, saying why.
#define SKIP_WITHOUT_A_TERMINAL()                                                                  \
    if (!TerminalSession::unavailable_reason().empty()) {                                          \
        GTEST_SKIP() << TerminalSession::unavailable_reason();                                     \
    }

// The helper waits for each line, writes it back, and ends at Ctrl-D.
TEST(TerminalSession, TellsWhenTheProgramWaitsForInput)
{
    SKIP_WITHOUT_A_TERMINAL();
    TerminalSession session(helper("echo"));
    ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input);
    session.type("one\n");
    ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input);
    if (!TerminalSession::waiting_is_detected() && session.screen() != "one\none\n") {
        // A guessed wait on a busy machine may come before the echo: look again, with the
        // longer quiet period that a case's run takes for a slow screen.
        ASSERT_EQ(session.wait_for_input_or_end(std::chrono::seconds(2)), State::waiting_for_input);
    }
    EXPECT_EQ(session.screen(), "one\none\n"); // the echo, then the helper's copy
    // The end of input: Ctrl-D, or at a Windows console Ctrl-Z and Enter.
    session.type(TerminalSession::can_type("\x04") ? "\x04" : "\x1a\n");
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    EXPECT_EQ(session.exit_code(), 0);
}

// What the program left unread of what was typed: nothing once it has read
// every line; where it read one line of two and ended, the second.
TEST(TerminalSession, TellsHowMuchTypedInputWasLeftUnread)
{
    SKIP_WITHOUT_A_TERMINAL();
    TerminalSession echo(helper("echo"));
    ASSERT_EQ(echo.wait_for_input_or_end(), State::waiting_for_input);
    if (echo.unread_input() < 0) {
        GTEST_SKIP() << "this system's terminal does not tell how much input is unread";
    }
    echo.type("one\n");
    ASSERT_EQ(echo.wait_for_input_or_end(), State::waiting_for_input);
    EXPECT_EQ(echo.unread_input(), 0);

    // Typed before it reads: a terminal hands a reader one line at a time.
    TerminalSession once(helper("slow-prompt"));
    once.type("one\ntwo\n");
    ASSERT_EQ(once.wait_for_input_or_end(), State::ended);
    EXPECT_EQ(once.unread_input(), 4);
}

TEST(TerminalSession, SaysWhyAProgramCannotStart)
{
    SKIP_WITHOUT_A_TERMINAL();
    TerminalSession session({"/nonexistent/bumpshow"});
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    expect_start_error(session.start_error(), "/nonexistent/bumpshow");
    EXPECT_EQ(session.screen(), "");
    EXPECT_EQ(session.exit_code(), -1);
}

TEST(TerminalSession, SaysWhyAProgramCannotStartInAMissingFolder)
{
    SKIP_WITHOUT_A_TERMINAL();
    runner::TerminalOptions options;
    options.folder = kMissingFolder;
    TerminalSession session(helper("echo"), options);
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    expect_start_error(session.start_error(), kMissingFolderNamed);
    EXPECT_EQ(session.exit_code(), -1);
}

TEST(TerminalSession, TakesAProgramThatSaysItCannotStartAsOneThatRan)
{
    SKIP_WITHOUT_A_TERMINAL();
    TerminalSession session(helper("says-cannot-start"));
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    EXPECT_EQ(session.start_error(), "");
    EXPECT_EQ(session.screen(), kSaysCannotStart);
    EXPECT_EQ(session.exit_code(), 127);
}

#if !defined(_WIN32)
TEST(TerminalSession, GivesWhatTheProgramWroteOnDescriptor3)
{
    SKIP_WITHOUT_A_TERMINAL();
    runner::TerminalOptions options;
    options.pipe_on_fd3 = true;
    TerminalSession session(helper("write-fd3"), options);
    ASSERT_EQ(session.wait_for_input_or_end(), State::ended);
    EXPECT_EQ(session.fd3_output(), "three\n");
    EXPECT_EQ(session.exit_code(), 0);
}

// Many threads run programs at once, through pipes and at a terminal:
// no program holds a descriptor of another's (each would keep the other's
// input from ending), and each ends.
TEST(RunProgram, RunsProgramsOfManyThreadsAtOnceWithNoneOfEachOthersDescriptors)
{
    SKIP_WITHOUT_A_TERMINAL();
    constexpr int kThreads = 8;
    constexpr int kRuns = 12;
    std::vector<std::string> seen[kThreads];
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
        threads.emplace_back([thread, &seen] {
            for (int run = 0; run < kRuns; ++run) {
                if (run % 2 == 0) {
                    RunOptions options;
                    options.input = "unread\n";
                    seen[thread].push_back(run_program(helper("descriptors"), options).output);
                }
                else {
                    TerminalSession session(helper("descriptors"), runner::TerminalOptions());
                    session.wait_for_input_or_end();
                    seen[thread].push_back(session.screen());
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const std::vector<std::string>& outputs : seen) {
        ASSERT_EQ(outputs.size(), static_cast<std::size_t>(kRuns));
        for (const std::string& output : outputs) {
            EXPECT_EQ(output.substr(0, output.find_last_not_of("\r\n") + 1), "open");
        }
    }
}
#endif

// Six lines typed, each after a wait: where a wait is a quiet period of
// 300 ms, the waits add up to more than the time limit, which counts only
// the time that the program runs.
TEST(TerminalSession, DoesNotCountWaitingTowardsTheTimeLimit)
{
    SKIP_WITHOUT_A_TERMINAL();
    runner::TerminalOptions options;
    options.limits.time = std::chrono::milliseconds(1500);
    TerminalSession session(helper("echo"), options);
    for (int line = 0; line < 6; ++line) {
        ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input) << "line " << line;
        session.type("x\n");
    }
    ASSERT_EQ(session.wait_for_input_or_end(), State::waiting_for_input);
    EXPECT_EQ(session.screen(), "x\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\nx\n");
}

TEST(TerminalSession, StopsAProgramThatNeitherEndsNorWaits)
{
    SKIP_WITHOUT_A_TERMINAL();
    runner::TerminalOptions options;
    options.limits.time =
        std::chrono::seconds(1); // longer than a quiet period: it computes, not waits
    TerminalSession session(helper("spin"), options);
    EXPECT_EQ(session.wait_for_input_or_end(), State::time_limit);
}

// A session that waits for the start lock longer than its whole time limit,
// as on a busy machine where many programs start at once: the limit counts
// from the program's start, so it still gets its time, and a limit that
// ran out meanwhile cannot end it before its process group exists.
TEST(TerminalSession, CountsTheTimeLimitFromTheStartItself)
{
    SKIP_WITHOUT_A_TERMINAL();
    // Longer than the quiet period that tells a first wait where waiting is
    // guessed (1 s under wine, with the program's start on top).
    runner::TerminalOptions options;
    options.limits.time = std::chrono::seconds(3);
    std::unique_ptr<TerminalSession> session;
    std::thread starter;
    {
        const std::lock_guard<std::mutex> busy(runner::start_mutex());
        starter = std::thread([&session, &options] {
            session = std::make_unique<TerminalSession>(helper("echo"), options);
        });
        std::this_thread::sleep_for(options.limits.time + std::chrono::milliseconds(500));
    }
    starter.join();
    EXPECT_EQ(session->wait_for_input_or_end(), State::waiting_for_input);
}

// A case that types "go" at a prompt "ready: ", run with `mode` of the
// helper: it must pass, however slow the helper is to show its screen.
void expect_slow_helper_to_pass(const std::string& mode)
{
    runner::Case slow;
    slow.typing = {{"ready: ", "go\n"}};
    slow.screen = "ready: go\ngo\n";
    slow.pipe_input = "go\n";
    slow.pipe_output = "ready: go\n";
    runner::Limits limits = runner::case_limits();
    limits.time = std::chrono::seconds(10); // well over the waits
    const runner::CaseRun result =
        runner::run_case(helper(mode), slow, runner::with_limits(limits), true);
    ASSERT_TRUE(result.terminal.has_value());
    const runner::Verdict verdict = runner::judge(slow, result);
    EXPECT_EQ(verdict.kind, runner::Kind::passed) << lessoncheck::explain(slow, verdict, false);
}

// Where waiting is guessed from a quiet period, a program that is slow to
// show its prompt (1.5 s, longer than the quiet period allowed at the
// start) is given more time before its silence counts as waiting.
TEST(RunCase, WaitsForAPromptThatIsSlowToShow)
{
    SKIP_WITHOUT_A_TERMINAL();
    expect_slow_helper_to_pass("slow-prompt");
}

// The same after the last line typed: a program that is slow to answer it
// has not asked for more input.
TEST(RunCase, WaitsForAnAnswerThatIsSlowToShow)
{
    SKIP_WITHOUT_A_TERMINAL();
    expect_slow_helper_to_pass("slow-answer");
}

// The one terminal loop types what its answer gives at each wait: here the
// prompt's own word in capitals, read off the screen, until the row's last
// answer, which ends the input or stops the program.
struct AnswersRow {
    const char* name;
    std::size_t answered; // prompts answered before the last answer
    runner::Answer::Kind last;
    const char* screen;
    bool wanted_more_input;
    int exit_code;
};

const AnswersRow kAnswersRows[] = {
    {"every prompt answered", 3, runner::Answer::Kind::stop,
     "one: ONE\ntwo: TWO\nthree: THREE\nONE TWO THREE\n", false, 0},
    {"the input ended after one", 1, runner::Answer::Kind::end, "one: ONE\ntwo: ", true, -1},
    {"stopped after two", 2, runner::Answer::Kind::stop, "one: ONE\ntwo: TWO\nthree: ", false, -1},
};

TEST(RunAtTerminal, TypesWhatTheAnswersGiveAtEachWait)
{
    SKIP_WITHOUT_A_TERMINAL();
    for (const AnswersRow& row : kAnswersRows) {
        SCOPED_TRACE(row.name);
        std::vector<std::size_t> asked; // the typed count of each wait believed
        const runner::TerminalRun run = runner::run_at_terminal(
            helper("three-prompts"), runner::with_limits(runner::case_limits()),
            [&](const runner::Wait& wait) {
                if (!wait.believed) {
                    return runner::Answer::look_again();
                }
                asked.push_back(wait.typed);
                if (wait.typed == row.answered) {
                    return runner::Answer{row.last, {}};
                }
                std::string word = wait.screen.substr(wait.screen.rfind('\n') + 1);
                word.erase(word.find(':'));
                for (char& letter : word) {
                    letter = static_cast<char>(letter - 'a' + 'A');
                }
                return runner::Answer::type(word + "\n");
            });
        EXPECT_EQ(run.screen, row.screen);
        EXPECT_EQ(run.typed, row.answered);
        EXPECT_EQ(run.wanted_more_input, row.wanted_more_input);
        EXPECT_EQ(run.exit_code, row.exit_code);
        EXPECT_EQ(asked.size(), std::min<std::size_t>(row.answered + 1, 3));
        for (std::size_t i = 0; i < asked.size(); ++i) {
            EXPECT_EQ(asked[i], i);
        }
    }
}

// run_case carries each run's start error: the terminal's too.
TEST(RunCase, SaysWhyAProgramCannotStartBothWays)
{
    SKIP_WITHOUT_A_TERMINAL();
    runner::Case test_case;
    test_case.screen = "n\n";
    test_case.pipe_output = "n\n";
    const runner::CaseRun result = runner::run_case(
        {"/nonexistent/bumpshow"}, test_case, runner::with_limits(runner::case_limits()), true);
    ASSERT_TRUE(result.terminal.has_value());
    expect_start_error(result.pipe.start_error, "/nonexistent/bumpshow");
    expect_start_error(result.terminal->start_error, "/nonexistent/bumpshow");
}

// A program file that is being written while a session starts, as
// lessoncheck writes a learner's program into its scratch folder: nothing
// that the session starts may keep the file open, or it cannot be started.
TEST(TerminalSession, LeavesAProgramFileBeingWrittenFreeToStart)
{
    SKIP_WITHOUT_A_TERMINAL();
    std::ifstream helper_file(HELPER_PATH, std::ios::binary);
    std::ostringstream bytes;
    bytes << helper_file.rdbuf();
    const std::string program = bytes.str();
    const std::filesystem::path copy = std::filesystem::temp_directory_path() /
                                       ("runner-copy-" + std::to_string(std::random_device{}()) +
                                        std::filesystem::path(HELPER_PATH).extension().string());

    std::unique_ptr<TerminalSession> session;
    std::thread starter;
    {
        const std::lock_guard<std::mutex> writing(runner::start_mutex());
        std::ofstream out(copy, std::ios::binary);
        out << program.substr(0, program.size() / 2) << std::flush;
        starter = std::thread(
            [&session] { session = std::make_unique<TerminalSession>(helper("echo")); });
        std::this_thread::sleep_for(std::chrono::seconds(1)); // long enough to start a console
        out << program.substr(program.size() / 2);
        out.close();
        EXPECT_TRUE(out);
    }
    starter.join();
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);

    RunOptions options;
    options.input = "one\n";
    const auto run = run_program({copy.string(), "echo"}, options);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(runner::crlf_to_lf(run.output), "one\n");
    EXPECT_EQ(run.exit_code, 0);
    session.reset();
    std::filesystem::remove(copy);
}

} // namespace
