#include "win32_support.hpp"

#include <algorithm>
#include <stdexcept>

namespace runner {

std::wstring wide(const std::string& text)
{
    if (text.empty()) {
        return std::wstring();
    }
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring converted(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &converted[0], length);
    return converted;
}

std::wstring wide_windows_message(DWORD error)
{
    wchar_t buffer[512] = {};
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, buffer, 512, nullptr);
    std::wstring message(buffer, length);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    return message.empty() ? L"error " + std::to_wstring(error) : message;
}

std::string windows_message(DWORD error)
{
    // In the system's own code page, as Windows' narrow calls give it.
    const std::wstring message = wide_windows_message(error);
    const int size = static_cast<int>(message.size());
    const int length =
        WideCharToMultiByte(CP_ACP, 0, message.data(), size, nullptr, 0, nullptr, nullptr);
    std::string converted(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_ACP, 0, message.data(), size, &converted[0], length, nullptr, nullptr);
    return converted;
}

std::wstring quoted_argument(const std::wstring& argument)
{
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        return argument;
    }
    // Backslashes count only before a quote: there, each is doubled, and the
    // quote itself gets one more.
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    quoted += L'"';
    return quoted;
}

HANDLE make_job(std::size_t memory_bytes, std::size_t job_memory_bytes)
{
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (job == nullptr) {
        throw std::runtime_error("CreateJobObject failed: " + windows_message(GetLastError()));
    }
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits = {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
    if (memory_bytes > 0) {
        // Each process, and all of the job's together: a program's children
        // cannot add up to more than the whole check may hold.
        limits.BasicLimitInformation.LimitFlags |=
            JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_JOB_MEMORY;
        limits.ProcessMemoryLimit = memory_bytes;
        limits.JobMemoryLimit = std::max(memory_bytes, job_memory_bytes);
    }
    if (SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ==
        0) {
        const DWORD error = GetLastError();
        CloseHandle(job);
        throw std::runtime_error("SetInformationJobObject failed: " + windows_message(error));
    }
    return job;
}

void take_exit_code(DWORD code, int& exit_code, int& signal)
{
    if ((code & 0xF0000000u) == 0xC0000000u) { // an NTSTATUS error: what a crash leaves
        signal = static_cast<int>(code);
    }
    else {
        exit_code = static_cast<int>(code);
    }
}

DWORD start_suspended(std::wstring& command_line, bool inherit, DWORD flags,
                      const std::wstring& folder, STARTUPINFOW& startup,
                      PROCESS_INFORMATION& process)
{
    // Under wine on a busy machine a start fails now and then with "Internal
    // error" (ERROR_INTERNAL_ERROR), for a program that starts the next
    // time: such a start is tried twice more, a moment later each time.
    DWORD error = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
            Sleep(static_cast<DWORD>(100 * attempt));
        }
        if (CreateProcessW(nullptr, &command_line[0], nullptr, nullptr, inherit ? TRUE : FALSE,
                           flags | CREATE_SUSPENDED, nullptr,
                           folder.empty() ? nullptr : folder.c_str(), &startup, &process) != 0) {
            return 0;
        }
        error = GetLastError();
        if (error != ERROR_INTERNAL_ERROR) {
            return error;
        }
    }
    return error;
}

} // namespace runner
