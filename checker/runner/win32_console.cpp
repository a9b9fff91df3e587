// runner-console REPORT PROGRAM [ARGUMENT...]: starts PROGRAM on the console
// that this program was started on, and ends with its exit code. REPORT is
// the number of a pipe's handle that it inherits: when PROGRAM cannot be
// started, it writes Windows' error code there (a DWORD), and ends. The Windows
// runner starts it on a pseudo console (ConPTY): a program started there
// directly may be given no console as its standard input and output (wine
// does that), but CONIN$ and CONOUT$ always name the console, and a program
// started with them as its streams reads and writes the console itself.
#include "win32_support.hpp"

#include <cstdint>
#include <cwchar>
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

    // The command line without this program's own name, which comes first,
    // and the report's handle, which comes next.
    const std::wstring line = GetCommandLineW();
    std::size_t start = line.find_first_not_of(L' ', first_word(line).size());
    if (start == std::wstring::npos) {
        return 126;
    }
    const HANDLE report = reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(
        std::wcstoull(first_word(line.substr(start)).c_str(), nullptr, 10)));
    start = line.find_first_not_of(L' ', start + first_word(line.substr(start)).size());
    if (start == std::wstring::npos ||
        SetHandleInformation(report, HANDLE_FLAG_INHERIT, 0) == 0) { // not for the program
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

    PROCESS_INFORMATION process = {};
    const DWORD error = runner::start_suspended(command, true, 0, L"", startup, process);
    if (error != 0) {
        DWORD written = 0;
        const BOOL reported = WriteFile(report, &error, sizeof error, &written, nullptr);
        static_cast<void>(reported); // nothing more can be done if even this fails
        return 1;                    // not looked at: the report tells
    }
    CloseHandle(report);
    AssignProcessToJobObject(job.get(), process.hProcess);
    ResumeThread(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    return static_cast<int>(code);
}
