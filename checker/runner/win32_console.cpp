// runner-console PROGRAM [ARGUMENT...]: starts PROGRAM on the console that
// this program was started on, and ends with its exit code. The Windows
// runner starts it on a pseudo console (ConPTY): a program started there
// directly may be given no console as its standard input and output (wine
// does that), but CONIN$ and CONOUT$ always name the console, and a program
// started with them as its streams reads and writes the console itself.
#include "win32_support.hpp"

#include <string>
#include <windows.h>

namespace {

// The first word of a command line: in quotes, or up to the first space.
std::wstring first_word(const std::wstring& line)
{
    if (!line.empty() && line[0] == L'"') {
        const std::size_t end = line.find(L'"', 1);
        return line.substr(0, end == std::wstring::npos ? end : end + 1);
    }
    return line.substr(0, line.find(L' '));
}

} // namespace

int main()
{
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    const DWORD access = GENERIC_READ | GENERIC_WRITE;
    HANDLE input = CreateFileW(L"CONIN$", access, share, &inheritable, OPEN_EXISTING, 0, nullptr);
    HANDLE output = CreateFileW(L"CONOUT$", access, share, &inheritable, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) {
        return 126;
    }

    // The command line without this program's own name, which comes first.
    const std::wstring line = GetCommandLineW();
    const std::size_t start = line.find_first_not_of(L' ', first_word(line).size());
    if (start == std::wstring::npos) {
        return 126;
    }
    std::wstring command = line.substr(start);

    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    // The program goes into a job of this program's own, which ends it when
    // this program ends, however it ends: the runner's job may not hold the
    // processes that this one starts (wine's does not).
    const runner::Handle job(runner::make_job(0));

    std::wstring path = first_word(command); // without its quotes
    if (!path.empty() && path.front() == L'"') {
        path.erase(0, 1);
        if (!path.empty() && path.back() == L'"') {
            path.pop_back();
        }
    }
    PROCESS_INFORMATION process = {};
    const DWORD error = runner::start_suspended(command, true, 0, L"", startup, process);
    if (error != 0) {
        // As the runner says it: "cannot start <path>: <reason>".
        const std::wstring message =
            L"cannot start " + path + L": " + runner::wide_windows_message(error) + L"\r\n";
        DWORD written = 0;
        WriteConsoleW(output, message.data(), static_cast<DWORD>(message.size()), &written,
                      nullptr);
        return 127;
    }
    AssignProcessToJobObject(job.get(), process.hProcess);
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
