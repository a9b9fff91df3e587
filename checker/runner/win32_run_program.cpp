// run_program on Windows: CreateProcess with pipes for the three streams, and
// a job object that holds the program and everything it starts, so that the
// memory limit holds and nothing outlives the run.
#include "run_program.hpp"

#include "running.hpp"

#include "win32_support.hpp"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <windows.h>

namespace runner {

namespace {

void check(bool ok, const std::string& what)
{
    if (!ok) {
        throw std::runtime_error(what + " failed: " + windows_message(GetLastError()));
    }
}

// A pipe whose end `ours` stays here and whose other end the program inherits.
void make_pipe(Handle& read_end, Handle& write_end, bool we_read)
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    check(CreatePipe(read_end.out(), write_end.out(), &inheritable, 0) != 0, "CreatePipe");
    const HANDLE ours = we_read ? read_end.get() : write_end.get();
    check(SetHandleInformation(ours, HANDLE_FLAG_INHERIT, 0) != 0, "SetHandleInformation");
}

// Reads `from` to its end into `kept`; past `limit` bytes it sets `over`
// and ends the job, which closes the pipe.
void read_all(HANDLE from, std::string& kept, std::size_t limit, std::atomic<bool>& over,
              HANDLE job)
{
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) != 0 && n > 0) {
        kept.append(buffer, n);
        if (kept.size() > limit && !over.exchange(true)) {
            TerminateJobObject(job, 1);
        }
    }
}

// Writes all of `input` to `to`, then closes it. A program that ends
// without reading it all closes its end, and the write stops there.
void write_all(Handle& to, const std::string& input)
{
    std::size_t written = 0;
    while (written < input.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 4096));
        DWORD n = 0;
        if (WriteFile(to.get(), input.data() + written, chunk, &n, nullptr) == 0) {
            break;
        }
        written += n;
    }
    to.reset();
}

} // namespace

namespace {

// The program's three streams: the ends it inherits, and ours.
struct Streams {
    Handle child_in, child_out, child_err; // inherited; none: closed
    Handle to_child, from_out, from_err;   // ours
};

void make_streams(const RunOptions& options, Streams& streams)
{
    if (!options.input_path.empty()) {
        // FILE_FLAG_BACKUP_SEMANTICS: a folder opens too, and its reads then fail.
        SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
        *streams.child_in.out() =
            CreateFileW(wide(options.input_path).c_str(), GENERIC_READ, FILE_SHARE_READ,
                        &inheritable, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        check(streams.child_in.get() != INVALID_HANDLE_VALUE, "open " + options.input_path);
    }
    else if (options.input) {
        make_pipe(streams.child_in, streams.to_child, false);
    }
    if (options.output_unwritable) {
        Handle unread;
        make_pipe(unread, streams.child_out, true);
        unread.reset(); // a pipe that nobody reads
    }
    else if (!options.output_closed) {
        make_pipe(streams.from_out, streams.child_out, true);
    }
    make_pipe(streams.from_err, streams.child_err, true);
}

// Writes its input and reads what it writes, on threads of their own, until
// it ends or a limit ends the job; then ends whatever it left behind.
void exchange(const RunOptions& options, Streams& streams, HANDLE program, HANDLE job,
              RunResult& result)
{
    std::atomic<bool> over_limit(false);
    std::thread writer;
    if (streams.to_child.get() != nullptr) {
        writer = std::thread(write_all, std::ref(streams.to_child), std::cref(*options.input));
    }
    std::thread output_reader;
    if (streams.from_out.get() != nullptr) {
        output_reader = std::thread(read_all, streams.from_out.get(), std::ref(result.output),
                                    options.limits.output_bytes, std::ref(over_limit), job);
    }
    std::thread error_reader(read_all, streams.from_err.get(), std::ref(result.errors),
                             options.limits.output_bytes, std::ref(over_limit), job);

    const auto milliseconds = std::max<long long>(options.limits.time.count(), 0);
    const DWORD waited =
        WaitForSingleObject(program, static_cast<DWORD>(std::min<long long>(
                                         milliseconds, static_cast<long long>(INFINITE - 1))));
    result.timed_out = waited != WAIT_OBJECT_0 && !over_limit;
    // Whatever it started and left behind ends now, and with it the last
    // hold on its pipes, so the readers come to their end.
    TerminateJobObject(job, 1);
    WaitForSingleObject(program, INFINITE);
    for (std::thread* thread : {&writer, &output_reader, &error_reader}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
    result.hit_output_limit = over_limit;
    if (result.hit_output_limit) {
        result.output.resize(std::min(result.output.size(), options.limits.output_bytes));
        result.errors.resize(std::min(result.errors.size(), options.limits.output_bytes));
    }
}

} // namespace

RunResult run_program(const std::vector<std::string>& command, const RunOptions& options)
{
    // A program that crashes must end at once, without a window asking what
    // to do; the programs started from here inherit this.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    if (options.pipe_on_fd3) {
        throw std::invalid_argument("run_program: a pipe on descriptor 3 is for POSIX systems");
    }
    std::wstring command_line;
    for (const std::string& word : command) {
        command_line += (command_line.empty() ? L"" : L" ") + quoted_argument(wide(word));
    }
    Handle job(make_job(options.limits.memory_bytes, options.limits.total_memory_bytes));

    // No other thread may start a program while this one's inheritable
    // pipe ends are open, or that program would keep them open.
    std::unique_lock<std::mutex> starting(start_mutex());
    refuse_start_once_ended();
    Streams streams;
    make_streams(options, streams);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = streams.child_in.get();
    startup.hStdOutput = streams.child_out.get();
    startup.hStdError = streams.child_err.get();
    PROCESS_INFORMATION process = {};
    const DWORD start_error =
        start_suspended(command_line, true, 0, wide(options.folder), startup, process);
    // Until the run ends, a stop of the whole checker ends its job too.
    std::unique_ptr<Running> stop_entry;
    if (start_error == 0) {
        const HANDLE whole_job = job.get();
        stop_entry = std::make_unique<Running>([whole_job]() { TerminateJobObject(whole_job, 1); });
    }
    streams.child_in.reset();
    streams.child_out.reset();
    streams.child_err.reset();
    starting.unlock();

    RunResult result;
    if (start_error != 0) {
        result.start_error =
            "cannot start " + command.front() + ": " + windows_message(start_error);
        return result;
    }
    Handle program(process.hProcess);
    Handle first_thread(process.hThread);
    // In the job before it runs a single instruction, so that nothing it
    // starts can get away.
    if (AssignProcessToJobObject(job.get(), program.get()) == 0) {
        const DWORD error = GetLastError();
        TerminateProcess(program.get(), 1);
        throw std::runtime_error("AssignProcessToJobObject failed: " + windows_message(error));
    }
    ResumeThread(first_thread.get());
    exchange(options, streams, program.get(), job.get(), result);
    if (result.timed_out || result.hit_output_limit) {
        return result;
    }
    DWORD code = 0;
    GetExitCodeProcess(program.get(), &code);
    take_exit_code(code, result.exit_code, result.signal);
    return result;
}

} // namespace runner
