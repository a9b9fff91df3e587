// TerminalSession on Windows: the program runs on a pseudo console (ConPTY),
// started through runner-console, which hands it the console as its
// standard input and output. The console sends back what it shows as text
// with terminal escape sequences; a small screen model (screen.hpp) turns
// that back into lines. Waiting for input is told by a quiet period:
// nothing written and nothing typed for 300 ms (1 s before anything was),
// in which the program's processes used almost no processor time (a
// program that computes is not waiting).
#define NTDDI_VERSION 0x0A000006 // Windows 10 1809, the first with ConPTY
#include "terminal_session.hpp"

#include "run_program.hpp"
#include "running.hpp"
#include "screen.hpp"
#include "win32_support.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <windows.h>

#include <tlhelp32.h> // after <windows.h>, which it needs

namespace runner {

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kQuietPeriod = std::chrono::milliseconds(300);
// Before the program has written or been typed anything: starting a program
// can take that long on a busy machine (under wine above all), without
// output and with little processor time of its own.
constexpr auto kStartQuietPeriod = std::chrono::milliseconds(1000);
constexpr SHORT kColumns = 200; // wider than any line of the cases: no line wraps
constexpr SHORT kRows = 500;    // taller than any screen of the cases: nothing scrolls

// runner-console beside this program, where the install puts it, else
// where the build put it.
// Looked for once: every session of a class starts it.
const std::wstring& console_program()
{
    static const std::wstring found = [] {
        wchar_t own[MAX_PATH] = {};
        const DWORD length = GetModuleFileNameW(nullptr, own, MAX_PATH);
        std::wstring folder(own, length);
        folder = folder.substr(0, folder.find_last_of(L"\\/") + 1);
        for (const std::wstring& candidate :
             {folder + L"runner-console.exe", wide(RUNNER_CONSOLE_PATH)}) {
            if (GetFileAttributesW(candidate.c_str()) != INVALID_FILE_ATTRIBUTES) {
                return candidate;
            }
        }
        return std::wstring();
    }();
    return found;
}

} // namespace

// One session: the program on its console, our ends of the console's
// pipes, and what the console has shown.
struct TerminalSession::Platform {
    Platform(const std::vector<std::string>& command, const TerminalOptions& options);
    explicit Platform(const TerminalOptions& options);
    ~Platform();
    State wait_for_input_or_end(std::chrono::milliseconds quiet);
    void type(const std::string& keys);
    void kill_program();
    std::string screen() const;

    void make_console(Handle& console_in, Handle& console_out);
    DWORD start_on_console(std::wstring& command_line, HANDLE report_end,
                           PROCESS_INFORMATION& process);
    void read_available();
    bool reap();
    bool shows_text() const;
    long long processor_time() const;

    TerminalOptions options_;
    Clock::time_point deadline_;
    Clock::time_point last_change_;                  // last output or typing
    std::optional<Clock::time_point> waiting_since_; // told as waiting, and not yet typed at
    HPCON console_ = nullptr;
    Handle to_console_, from_console_; // our ends of the console's input and output
    Handle job_, process_;
    Handle report_;       // runner-console's report, if the program cannot start
    std::string command_; // the program's path
    std::string start_error_;
    std::unique_ptr<Running> stop_entry_; // a stop of the whole checker ends the job too
    bool running_ = false;
    bool typed_ = false;                     // anything typed yet
    Clock::time_point quiet_since_;          // the start of the quiet period looked at
    long long processor_at_quiet_start_ = 0; // processor_time() then
    int exit_code_ = -1;
    int signal_ = 0;
    std::size_t received_ = 0; // bytes that the console has sent
    Screen shown_;             // what they show
};

std::string TerminalSession::unavailable_reason()
{
    if (!console_program().empty()) {
        return "";
    }
    return "There is no terminal run here: runner-console.exe, which gives a program its "
           "console, is not beside this program, so each program is checked through a pipe "
           "only.";
}

bool TerminalSession::waiting_is_detected()
{
    return false;
}

bool TerminalSession::can_type(const std::string& keys)
{
    // Ctrl-D ends no input at a console, and a typed tab is echoed as "^I"
    // (under wine), not as the tab that a POSIX terminal shows.
    return keys.find_first_of("\x04\t") == std::string::npos;
}

TerminalSession::Platform::Platform(const TerminalOptions& options) : options_(options) {}

// Through the constructor above: once that has run, a throw here still runs
// the destructor, which closes the console.
TerminalSession::Platform::Platform(const std::vector<std::string>& command,
                                    const TerminalOptions& options)
    : Platform(options)
{
    if (options.pipe_on_fd3) {
        throw std::invalid_argument("TerminalSession: a pipe on descriptor 3 is for POSIX systems");
    }
    command_ = command.front();
    const std::wstring& console = console_program();
    if (console.empty()) {
        throw std::runtime_error(unavailable_reason());
    }

    // Making the console starts a console program, which may inherit what
    // is open here: so, as every start, never while a program file is
    // being written, or that file stays open and cannot be started.
    std::unique_lock<std::mutex> starting(start_mutex());
    refuse_start_once_ended();
    // runner-console's report of a program that it cannot start: a pipe
    // whose writing end it inherits, its number first on its command line.
    Handle report_end;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (CreatePipe(report_.out(), report_end.out(), &inheritable, 0) == 0 ||
        SetHandleInformation(report_.get(), HANDLE_FLAG_INHERIT, 0) == 0) {
        throw std::runtime_error("CreatePipe failed: " + windows_message(GetLastError()));
    }
    std::wstring command_line = quoted_argument(console) + L" " +
                                std::to_wstring(reinterpret_cast<std::uintptr_t>(report_end.get()));
    for (const std::string& word : command) {
        command_line += L" " + quoted_argument(wide(word));
    }
    Handle console_in, console_out; // the console's ends of its pipes
    make_console(console_in, console_out);
    // As in run_program: a job that holds the program and all it starts.
    *job_.out() = make_job(options.limits.memory_bytes, options.limits.total_memory_bytes);
    PROCESS_INFORMATION process = {};
    const DWORD error = start_on_console(command_line, report_end.get(), process);
    report_end.reset();
    if (error == 0) {
        const HANDLE job = job_.get();
        stop_entry_ = std::make_unique<Running>([job]() { TerminateJobObject(job, 1); });
    }
    starting.unlock();
    if (error != 0) {
        start_error_ = "cannot start " + command_ + ": " + windows_message(error);
        return; // a session that has ended
    }
    *process_.out() = process.hProcess;
    // Outside its job, the program would run free of its limits.
    if (AssignProcessToJobObject(job_.get(), process.hProcess) == 0) {
        const DWORD assign_error = GetLastError();
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hThread);
        throw std::runtime_error("AssignProcessToJobObject failed: " +
                                 windows_message(assign_error));
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    running_ = true;
    // The time limit counts from the start itself, not from the wait for the
    // start lock, which on a busy machine can outlast the whole limit.
    deadline_ = Clock::now() + options.limits.time;
    last_change_ = Clock::now();
}

TerminalSession::Platform::~Platform()
{
    kill_program();
    read_available();
    if (console_ != nullptr) {
        ClosePseudoConsole(console_);
    }
}

// The console and its two pipes; its ends are its own once it has started.
// Ours to read from holds far more than a case writes, so the console never
// waits for us.
void TerminalSession::Platform::make_console(Handle& console_in, Handle& console_out)
{
    if (CreatePipe(console_in.out(), to_console_.out(), nullptr, 0) == 0 ||
        CreatePipe(from_console_.out(), console_out.out(), nullptr, 4 << 20) == 0) {
        throw std::runtime_error("CreatePipe failed: " + windows_message(GetLastError()));
    }
    // Under wine on a busy machine a console now and then cannot be made
    // ("Invalid function") and can be the next moment: it is tried twice
    // more, a moment later each time, as a start is.
    HRESULT made = E_FAIL;
    for (int attempt = 0; attempt < 3 && FAILED(made); ++attempt) {
        if (attempt > 0) {
            Sleep(static_cast<DWORD>(100 * attempt));
        }
        made = CreatePseudoConsole({kColumns, kRows}, console_in.get(), console_out.get(), 0,
                                   &console_);
    }
    if (FAILED(made)) {
        throw std::runtime_error("CreatePseudoConsole failed: " +
                                 windows_message(static_cast<DWORD>(made)));
    }
}

// Starts `command_line` suspended, on the console. Returns 0 once started,
// else Windows' error.
DWORD TerminalSession::Platform::start_on_console(std::wstring& command_line, HANDLE report_end,
                                                  PROCESS_INFORMATION& process)
{
    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 2, 0, &size);
    std::vector<char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    InitializeProcThreadAttributeList(attributes, 2, 0, &size);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console_,
                              sizeof console_, nullptr, nullptr);
    // The report's end is the one handle that runner-console inherits.
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &report_end,
                              sizeof report_end, nullptr, nullptr);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;
    const DWORD error = start_suspended(command_line, true, EXTENDED_STARTUPINFO_PRESENT,
                                        wide(options_.folder), startup.StartupInfo, process);
    DeleteProcThreadAttributeList(attributes);
    return error;
}

void TerminalSession::Platform::kill_program()
{
    if (running_) {
        TerminateJobObject(job_.get(), 1);
        WaitForSingleObject(process_.get(), INFINITE);
        running_ = false;
    }
}

// Reads what the console has sent so far, without waiting.
void TerminalSession::Platform::read_available()
{
    DWORD available = 0;
    while (PeekNamedPipe(from_console_.get(), nullptr, 0, nullptr, &available, nullptr) != 0 &&
           available > 0) {
        std::string buffer(available, '\0');
        DWORD n = 0;
        if (ReadFile(from_console_.get(), &buffer[0], available, &n, nullptr) == 0 || n == 0) {
            return;
        }
        buffer.resize(n);
        received_ += n;
        shown_.feed(buffer);
        last_change_ = Clock::now();
    }
}

// True once the program has ended. When it has just ended: what it started
// ends too, and what the console still has to show arrives within a moment.
bool TerminalSession::Platform::reap()
{
    if (!running_) {
        return true;
    }
    // A wait of 25 ms a look: each look asks the system for the program and
    // the console again, and a tighter loop only uses the processor (under
    // wine, its server's too) for what a quiet period of 300 ms cannot see.
    if (WaitForSingleObject(process_.get(), 25) != WAIT_OBJECT_0) {
        return false;
    }
    running_ = false;
    TerminateJobObject(job_.get(), 1);
    // runner-console wrote its report before it ended, if it did.
    DWORD error = 0, available = 0, n = 0;
    if (PeekNamedPipe(report_.get(), nullptr, 0, nullptr, &available, nullptr) != 0 &&
        available >= sizeof error &&
        ReadFile(report_.get(), &error, sizeof error, &n, nullptr) != 0 && n == sizeof error) {
        start_error_ = "cannot start " + command_ + ": " + windows_message(error);
    }
    else {
        DWORD code = 0;
        GetExitCodeProcess(process_.get(), &code);
        take_exit_code(code, exit_code_, signal_);
    }
    // The console shows the program's last lines after it has ended, later
    // on a busy machine: what arrives until a quiet period from the end, or
    // for 1 s at most, is the program's too. (Counted from its last output
    // alone, a program that was quiet a while before its last line and its
    // end lost that line on a loaded machine.)
    const auto ended = Clock::now();
    const auto until = ended + std::chrono::milliseconds(1000);
    while (Clock::now() < until && Clock::now() - std::max(last_change_, ended) < kQuietPeriod) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        read_available();
    }
    return true;
}

// True once the console shows anything: its first escape sequences come
// before the program has written a thing.
bool TerminalSession::Platform::shows_text() const
{
    return !shown_.text().empty();
}

// The processor time that the program and every process it started have
// used so far, in 100 ns: the program's descendants are found by their
// parents, and their threads' times added up (wine keeps the times of
// threads only, and does not list a job's later processes).
long long TerminalSession::Platform::processor_time() const
{
    Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0));
    if (snapshot.get() == INVALID_HANDLE_VALUE) {
        return 0;
    }
    std::vector<std::pair<DWORD, DWORD>> parents; // (process, its parent)
    PROCESSENTRY32W process_entry = {};
    process_entry.dwSize = sizeof process_entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &process_entry); more != 0;
         more = Process32NextW(snapshot.get(), &process_entry)) {
        parents.emplace_back(process_entry.th32ProcessID, process_entry.th32ParentProcessID);
    }
    std::vector<DWORD> family = {GetProcessId(process_.get())};
    for (std::size_t next = 0; next < family.size(); ++next) {
        for (const auto& [child, parent] : parents) {
            if (parent == family[next] &&
                std::find(family.begin(), family.end(), child) == family.end()) {
                family.push_back(child);
            }
        }
    }
    long long total = 0;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot.get(), &entry); more != 0;
         more = Thread32Next(snapshot.get(), &entry)) {
        if (std::find(family.begin(), family.end(), entry.th32OwnerProcessID) == family.end()) {
            continue;
        }
        Handle thread(OpenThread(THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID));
        FILETIME created, ended, kernel, user;
        if (thread.get() != nullptr &&
            GetThreadTimes(thread.get(), &created, &ended, &kernel, &user) != 0) {
            total += static_cast<long long>(
                (static_cast<unsigned long long>(kernel.dwHighDateTime) << 32 |
                 kernel.dwLowDateTime) +
                (static_cast<unsigned long long>(user.dwHighDateTime) << 32 | user.dwLowDateTime));
        }
    }
    return total;
}

TerminalSession::State
TerminalSession::Platform::wait_for_input_or_end(std::chrono::milliseconds quiet)
{
    while (true) {
        read_available();
        if (received_ > options_.limits.output_bytes) {
            kill_program();
            return State::output_limit;
        }
        if (reap()) {
            return State::ended;
        }
        const auto now = Clock::now();
        if (now >= deadline_) {
            kill_program();
            return State::time_limit;
        }
        if (quiet_since_ < last_change_) {
            quiet_since_ = last_change_;
            processor_at_quiet_start_ = processor_time();
        }
        const auto quiet_for = now - quiet_since_;
        if (quiet_for >= std::max(quiet, kQuietPeriod) &&
            (quiet_for >= kStartQuietPeriod || typed_ || shows_text())) {
            // Quiet, and hardly any processor time used meanwhile (a tenth
            // of the time at most): it waits. Otherwise it computes, and
            // the next period is looked at.
            const long long processor = processor_time();
            const long long used = processor - processor_at_quiet_start_; // in 100 ns
            const long long period =
                std::chrono::duration_cast<std::chrono::microseconds>(quiet_for).count() * 10;
            if (used * 10 < period) {
                deadline_ += quiet_for; // it waited: that is not running time
                waiting_since_ = now;
                return State::waiting_for_input;
            }
            quiet_since_ = now;
            processor_at_quiet_start_ = processor;
        }
    }
}

void TerminalSession::Platform::type(const std::string& keys)
{
    // Enter is a carriage return at a console.
    std::string sent;
    for (const char c : keys) {
        sent += c == '\n' ? std::string("\r") : std::string(1, c);
    }
    if (waiting_since_) {
        deadline_ += Clock::now() - *waiting_since_; // it waited to be typed at
        waiting_since_.reset();
    }
    DWORD written = 0;
    WriteFile(to_console_.get(), sent.data(), static_cast<DWORD>(sent.size()), &written, nullptr);
    last_change_ = Clock::now();
    typed_ = true;
}

std::string TerminalSession::Platform::screen() const
{
    return shown_.text();
}

TerminalSession::TerminalSession(const std::vector<std::string>& command,
                                 const TerminalOptions& options)
    : platform_(std::make_unique<Platform>(command, options))
{
}

TerminalSession::~TerminalSession() = default;

TerminalSession::State TerminalSession::wait_for_input_or_end(std::chrono::milliseconds quiet)
{
    return platform_->wait_for_input_or_end(quiet);
}

void TerminalSession::type(const std::string& keys)
{
    platform_->type(keys);
}

void TerminalSession::kill_program()
{
    platform_->kill_program();
}

std::string TerminalSession::screen() const
{
    return platform_->screen();
}

int TerminalSession::exit_code() const
{
    return platform_->exit_code_;
}

int TerminalSession::signal() const
{
    return platform_->signal_;
}

std::string TerminalSession::start_error() const
{
    return platform_->start_error_;
}

std::string TerminalSession::fd3_output() const
{
    return ""; // no such descriptor here
}

long long TerminalSession::unread_input() const
{
    return -1; // a console does not tell how much of its input is unread
}

} // namespace runner
