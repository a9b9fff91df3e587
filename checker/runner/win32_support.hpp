// What the Windows side of the runner shares: text as Windows' own calls
// take and give it, handles, and the job that holds a program. Not part of
// the runner's interface.
#pragma once

#include <string>
#include <windows.h>

namespace runner {

// UTF-8 text as the UTF-16 that Windows' wide calls take.
std::wstring wide(const std::string& text);

// Windows' own words for an error code, such as "The system cannot find the
// file specified", without the full stop and line end.
std::string windows_message(DWORD error);
// The same as wide text, which holds any language's.
std::wstring wide_windows_message(DWORD error);

// One argument quoted so that a program's C runtime splits it back out of
// the command line unchanged.
std::wstring quoted_argument(const std::wstring& argument);

// A handle that is closed when it goes out of scope.
class Handle {
  public:
    Handle() = default;
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle()
    {
        reset();
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const
    {
        return handle_;
    }
    // Closes the handle held, and gives the place for a new one.
    HANDLE* out()
    {
        reset();
        return &handle_;
    }
    void reset()
    {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
        handle_ = nullptr;
    }

  private:
    HANDLE handle_ = nullptr;
};

// A job for one run: everything in it ends when its handle is closed, a
// crash ends a program at once instead of waiting for a debugger, and each
// process in it has at most `memory_bytes` of memory (0: no limit), and all
// of them together at most `job_memory_bytes`, where that is more.
HANDLE make_job(std::size_t memory_bytes, std::size_t job_memory_bytes = 0);

// Starts the program that `command_line` names first, suspended, as
// CreateProcessW does with `inherit` (the handles marked inheritable),
// `flags` beside CREATE_SUSPENDED, and `folder` (empty: this one). Returns 0
// once started, else Windows' error.
DWORD start_suspended(std::wstring& command_line, bool inherit, DWORD flags,
                      const std::wstring& folder, STARTUPINFOW& startup,
                      PROCESS_INFORMATION& process);

// How a program ended, from its exit code: an exception code (0xC0000005
// and so on) is a crash, kept in `signal`; anything else is its exit status.
void take_exit_code(DWORD code, int& exit_code, int& signal);

} // namespace runner
