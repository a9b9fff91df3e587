// TerminalSession on Windows: the program runs on a pseudo console (ConPTY),
// started through runner-console, which hands it the console as its
// standard input and output. The console sends back what it shows as text
// with terminal escape sequences; a small screen model turns that back into
// lines. Waiting for input is told by a quiet period: nothing written and
// nothing typed for 300 ms (1 s before anything was), in which the program's processes used almost
// no processor time (a program that computes is not waiting).
#define NTDDI_VERSION 0x0A000006 // Windows 10 1809, the first with ConPTY
#include "terminal_session.hpp"

#include "run_program.hpp"
#include "win32_support.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <mutex>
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

// What a terminal shows, rebuilt from the text and escape sequences that
// the console sends: the cells that were written, and the cursor.
class Screen {
  public:
    void feed(const std::string& bytes)
    {
        for (const char c : bytes) {
            step(c);
        }
    }

    // The lines as a POSIX terminal's screen would give them: each line up
    // to its last written cell, and the cursor's line up to the cursor, so
    // that a prompt's last space counts.
    std::string text() const
    {
        std::size_t last = row_;
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].find_first_not_of('\0') != std::string::npos) {
                last = std::max(last, r);
            }
        }
        std::string shown;
        for (std::size_t r = 0; r <= last; ++r) {
            std::string line = r < rows_.size() ? rows_[r] : "";
            line.erase(line.find_last_not_of('\0') + 1);
            if (r == row_ && line.size() < column_) {
                line.resize(column_, ' ');
            }
            std::replace(line.begin(), line.end(), '\0', ' ');
            shown += line;
            if (r < last) {
                shown += '\n';
            }
        }
        return shown;
    }

  private:
    void step(char c)
    {
        if (state_ == State::escape) {
            state_ = c == '[' ? State::csi : c == ']' ? State::osc : State::text;
            parameters_.clear();
            return;
        }
        if (state_ == State::osc) { // a window title: up to BEL or ESC
            if (c == '\a' || c == '\x1b') {
                state_ = c == '\x1b' ? State::escape : State::text;
            }
            return;
        }
        if (state_ == State::csi) {
            if ((c >= '0' && c <= '9') || c == ';' || c == '?') {
                parameters_ += c;
            }
            else {
                command(c);
                state_ = State::text;
            }
            return;
        }
        switch (c) {
        case '\x1b':
            state_ = State::escape;
            break;
        case '\r':
            column_ = 0;
            break;
        case '\n':
            ++row_;
            break;
        case '\b':
            column_ = column_ > 0 ? column_ - 1 : 0;
            break;
        case '\t':
            column_ = (column_ / 8 + 1) * 8;
            break;
        case '\a':
            break;
        default:
            cell() = c;
            ++column_;
        }
    }

    // The first number of the sequence's parameters, or `otherwise`.
    std::size_t number(std::size_t index, std::size_t otherwise) const
    {
        std::size_t start = parameters_.find_first_not_of('?');
        for (std::size_t i = 0; i < index && start != std::string::npos; ++i) {
            start = parameters_.find(';', start);
            start = start == std::string::npos ? start : start + 1;
        }
        if (start == std::string::npos || start >= parameters_.size() ||
            parameters_[start] == ';') {
            return otherwise;
        }
        return static_cast<std::size_t>(std::stoul(parameters_.substr(start)));
    }

    void command(char final)
    {
        switch (final) {
        case 'C': // forward: how the console writes spaces, so blank cells become spaces
            for (std::size_t i = 0, n = number(0, 1); i < n; ++i, ++column_) {
                if (cell() == '\0') {
                    cell() = ' ';
                }
            }
            break;
        case 'D': // back
            column_ -= std::min(column_, number(0, 1));
            break;
        case 'A': // up
            row_ -= std::min(row_, number(0, 1));
            break;
        case 'B': // down
            row_ += number(0, 1);
            break;
        case 'G': // to a column
            column_ = number(0, 1) - 1;
            break;
        case 'H': // to a place
        case 'f':
            row_ = number(0, 1) - 1;
            column_ = number(1, 1) - 1;
            break;
        case 'K': // erase in the line
            erase_line(number(0, 0));
            break;
        case 'X': // erase characters
            for (std::size_t i = 0; i < number(0, 1); ++i) {
                line().resize(std::max(line().size(), column_ + i + 1), '\0');
                line()[column_ + i] = '\0';
            }
            break;
        case 'J': // erase in the screen
            if (number(0, 0) == 2) {
                rows_.clear();
            }
            else if (number(0, 0) == 0) {
                erase_line(0);
                rows_.resize(std::min(rows_.size(), row_ + 1));
            }
            break;
        default: // colours, the cursor's visibility and modes: nothing on the screen
            break;
        }
    }

    void erase_line(std::size_t how)
    {
        std::string& here = line();
        if (how == 0) {
            here.resize(std::min(here.size(), column_));
        }
        else if (how == 1) {
            std::fill(here.begin(),
                      here.begin() +
                          static_cast<std::ptrdiff_t>(std::min(here.size(), column_ + 1)),
                      '\0');
        }
        else {
            here.clear();
        }
    }

    std::string& line()
    {
        if (rows_.size() <= row_) {
            rows_.resize(row_ + 1);
        }
        return rows_[row_];
    }

    char& cell()
    {
        std::string& here = line();
        if (here.size() <= column_) {
            here.resize(column_ + 1, '\0');
        }
        return here[column_];
    }

    enum class State { text, escape, csi, osc };
    State state_ = State::text;
    std::string parameters_;
    std::vector<std::string> rows_;
    std::size_t row_ = 0;
    std::size_t column_ = 0;
};

} // namespace

struct TerminalSession::Platform {
    TerminalOptions options;
    std::string command; // the program's path
    Clock::time_point deadline;
    Clock::time_point last_change; // last output or typing
    HPCON console = nullptr;
    Handle to_console, from_console; // our ends of the console's input and output
    Handle job, process;
    Handle report; // runner-console's report, if the program cannot start
    std::string start_error;
    bool running = false;
    bool typed = false;                     // anything typed yet
    Clock::time_point quiet_since;          // the start of the quiet period looked at
    long long processor_at_quiet_start = 0; // processor_time() then
    int exit_code = -1;
    int signal = 0;
    std::size_t received = 0; // bytes that the console has sent
    Screen shown;             // what they show

    // Reads what the console has sent so far, without waiting.
    void read_available()
    {
        DWORD available = 0;
        while (PeekNamedPipe(from_console.get(), nullptr, 0, nullptr, &available, nullptr) != 0 &&
               available > 0) {
            std::string buffer(available, '\0');
            DWORD n = 0;
            if (ReadFile(from_console.get(), &buffer[0], available, &n, nullptr) == 0 || n == 0) {
                return;
            }
            buffer.resize(n);
            received += n;
            shown.feed(buffer);
            last_change = Clock::now();
        }
    }

    // True once the console shows anything: its first escape sequences
    // come before the program has written a thing.
    bool shows_text() const
    {
        return !shown.text().empty();
    }

    // The processor time that the program and every process it started have
    // used so far, in 100 ns: the program's descendants are found by their
    // parents, and their threads' times added up (wine keeps the times of
    // threads only, and does not list a job's later processes).
    long long processor_time() const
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
        std::vector<DWORD> family = {GetProcessId(process.get())};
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
                    (static_cast<unsigned long long>(user.dwHighDateTime) << 32 |
                     user.dwLowDateTime));
            }
        }
        return total;
    }

    void end_program()
    {
        if (running) {
            TerminateJobObject(job.get(), 1);
            WaitForSingleObject(process.get(), INFINITE);
            running = false;
        }
    }

    ~Platform()
    {
        end_program();
        read_available();
        if (console != nullptr) {
            ClosePseudoConsole(console);
        }
    }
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

TerminalSession::TerminalSession(const std::vector<std::string>& command,
                                 const TerminalOptions& options)
    : platform_(std::make_unique<Platform>())
{
    Platform& p = *platform_;
    p.options = options;
    p.command = command.front();
    const std::wstring& console = console_program();
    if (console.empty()) {
        throw std::runtime_error(unavailable_reason());
    }
    if (options.pipe_on_fd3) {
        throw std::invalid_argument("TerminalSession: a pipe on descriptor 3 is for POSIX systems");
    }

    // The console's two pipes; its ends are its own once it has started.
    // Ours to read from holds far more than a case writes, so the console
    // never waits for us.
    Handle console_in, console_out;
    // Making the console starts a console program, which may inherit what
    // is open here: so, as every start, never while a program file is
    // being written, or that file stays open and cannot be started.
    std::unique_lock<std::mutex> starting(start_mutex());
    if (CreatePipe(console_in.out(), p.to_console.out(), nullptr, 0) == 0 ||
        CreatePipe(p.from_console.out(), console_out.out(), nullptr, 4 << 20) == 0) {
        throw std::runtime_error("CreatePipe failed: " + windows_message(GetLastError()));
    }
    const HRESULT made =
        CreatePseudoConsole({kColumns, kRows}, console_in.get(), console_out.get(), 0, &p.console);
    if (FAILED(made)) {
        throw std::runtime_error("CreatePseudoConsole failed: " +
                                 windows_message(static_cast<DWORD>(made)));
    }

    // runner-console's report of a program that it cannot start: a pipe
    // whose writing end is the one handle that it inherits.
    Handle report_end;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    if (CreatePipe(p.report.out(), report_end.out(), &inheritable, 0) == 0 ||
        SetHandleInformation(p.report.get(), HANDLE_FLAG_INHERIT, 0) == 0) {
        throw std::runtime_error("CreatePipe failed: " + windows_message(GetLastError()));
    }
    HANDLE inherited = report_end.get();

    SIZE_T size = 0;
    InitializeProcThreadAttributeList(nullptr, 2, 0, &size);
    std::vector<char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    InitializeProcThreadAttributeList(attributes, 2, 0, &size);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, p.console,
                              sizeof p.console, nullptr, nullptr);
    UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, &inherited,
                              sizeof inherited, nullptr, nullptr);
    STARTUPINFOEXW startup = {};
    startup.StartupInfo.cb = sizeof startup;
    startup.lpAttributeList = attributes;

    std::wstring command_line = quoted_argument(console) + L" " +
                                std::to_wstring(reinterpret_cast<std::uintptr_t>(inherited));
    for (const std::string& word : command) {
        command_line += L" " + quoted_argument(wide(word));
    }
    const std::wstring folder = wide(options.folder);

    // As in run_program: a job that holds the program and all it starts.
    *p.job.out() = make_job(options.memory_bytes);

    PROCESS_INFORMATION process = {};
    const DWORD error = start_suspended(command_line, true, EXTENDED_STARTUPINFO_PRESENT, folder,
                                        startup.StartupInfo, process);
    report_end.reset();
    starting.unlock();
    DeleteProcThreadAttributeList(attributes);
    if (error != 0) {
        p.start_error = "cannot start " + p.command + ": " + windows_message(error);
        return; // a session that has ended
    }
    *p.process.out() = process.hProcess;
    AssignProcessToJobObject(p.job.get(), process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    p.running = true;
    // The time limit counts from the start itself, not from the wait for the
    // start lock, which on a busy machine can outlast the whole limit.
    p.deadline = Clock::now() + options.time;
    p.last_change = Clock::now();
}

TerminalSession::~TerminalSession() = default;

TerminalSession::State TerminalSession::wait_for_input_or_end(std::chrono::milliseconds quiet)
{
    Platform& p = *platform_;
    while (true) {
        p.read_available();
        if (p.received > p.options.output_bytes) {
            p.end_program();
            return State::output_limit;
        }
        if (p.running && WaitForSingleObject(p.process.get(), 2) == WAIT_OBJECT_0) {
            // It has ended: what it started ends too, and what the console
            // still has to show arrives within a moment.
            p.running = false;
            TerminateJobObject(p.job.get(), 1);
            // runner-console wrote its report before it ended, if it did.
            DWORD error = 0, available = 0, n = 0;
            if (PeekNamedPipe(p.report.get(), nullptr, 0, nullptr, &available, nullptr) != 0 &&
                available >= sizeof error &&
                ReadFile(p.report.get(), &error, sizeof error, &n, nullptr) != 0 &&
                n == sizeof error) {
                p.start_error = "cannot start " + p.command + ": " + windows_message(error);
            }
            else {
                DWORD code = 0;
                GetExitCodeProcess(p.process.get(), &code);
                take_exit_code(code, p.exit_code, p.signal);
            }
            const auto until = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < until && Clock::now() - p.last_change < kQuietPeriod / 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                p.read_available();
            }
            return State::ended;
        }
        if (!p.running) {
            return State::ended;
        }
        const auto now = Clock::now();
        if (now >= p.deadline) {
            p.end_program();
            return State::time_limit;
        }
        if (p.quiet_since < p.last_change) {
            p.quiet_since = p.last_change;
            p.processor_at_quiet_start = p.processor_time();
        }
        const auto quiet_for = now - p.quiet_since;
        if (quiet_for >= std::max(quiet, kQuietPeriod) &&
            (quiet_for >= kStartQuietPeriod || p.typed || p.shows_text())) {
            // Quiet, and hardly any processor time used meanwhile (a tenth
            // of the time at most): it waits. Otherwise it computes, and
            // the next period is looked at.
            const long long processor = p.processor_time();
            const long long used = processor - p.processor_at_quiet_start; // in 100 ns
            const long long period =
                std::chrono::duration_cast<std::chrono::microseconds>(quiet_for).count() * 10;
            if (used * 10 < period) {
                p.deadline += quiet_for; // it waited: that is not running time
                return State::waiting_for_input;
            }
            p.quiet_since = now;
            p.processor_at_quiet_start = processor;
        }
    }
}

void TerminalSession::type(const std::string& keys)
{
    Platform& p = *platform_;
    // Enter is a carriage return at a console.
    std::string sent;
    for (const char c : keys) {
        sent += c == '\n' ? std::string("\r") : std::string(1, c);
    }
    DWORD written = 0;
    WriteFile(p.to_console.get(), sent.data(), static_cast<DWORD>(sent.size()), &written, nullptr);
    p.last_change = Clock::now();
    p.typed = true;
}

void TerminalSession::kill_program()
{
    platform_->end_program();
}

std::string TerminalSession::screen() const
{
    return platform_->shown.text();
}

int TerminalSession::exit_code() const
{
    return platform_->exit_code;
}

int TerminalSession::signal() const
{
    return platform_->signal;
}

std::string TerminalSession::start_error() const
{
    return platform_->start_error;
}

std::string TerminalSession::fd3_output() const
{
    return ""; // no such descriptor here
}

} // namespace runner
