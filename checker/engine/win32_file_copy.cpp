#include "file_copy.hpp"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace lessoncheck {

namespace {

// Windows' words for its last error.
std::string last_error_words()
{
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, GetLastError(), 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words = length > 0 ? std::string(text, length) : "unknown error";
    LocalFree(text);
    while (!words.empty() &&
           (words.back() == '\n' || words.back() == '\r' || words.back() == '.')) {
        words.pop_back();
    }
    return words;
}

// Closes `handle` when it goes, whatever happens in between.
struct Handle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~Handle()
    {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};

} // namespace

std::string copy_regular_file(const std::string& from, const std::string& to, std::size_t most)
{
    const DWORD attributes = GetFileAttributesA(from.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return "is a folder";
    }
    // The link itself, not the file it points to, which the learner may not read.
    Handle in;
    in.handle = CreateFileA(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in.handle == INVALID_HANDLE_VALUE) {
        return last_error_words();
    }
    BY_HANDLE_FILE_INFORMATION information = {};
    if (GetFileType(in.handle) != FILE_TYPE_DISK ||
        !GetFileInformationByHandle(in.handle, &information)) {
        return "is a device, not a file";
    }
    if ((information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return "is a symbolic link; lessoncheck reads only the file itself, never the one a link "
               "points to";
    }
    const unsigned long long size =
        (static_cast<unsigned long long>(information.nFileSizeHigh) << 32) |
        information.nFileSizeLow;
    const std::string too_large = "is larger than " + size_words(most);
    if (size > most) {
        return too_large;
    }
    Handle out;
    out.handle = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out.handle == INVALID_HANDLE_VALUE) {
        return "cannot make " + to + ": " + last_error_words();
    }
    std::string problem;
    std::size_t copied = 0;
    std::vector<char> piece(65536);
    while (problem.empty()) {
        DWORD got = 0;
        if (!ReadFile(in.handle, piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
            problem = last_error_words();
        }
        else if (got == 0) {
            break;
        }
        else if ((copied += got) > most) {
            problem = too_large; // it grew while it was read
        }
        else {
            DWORD written = 0;
            if (!WriteFile(out.handle, piece.data(), got, &written, nullptr) || written != got) {
                problem = "cannot write " + to + ": " + last_error_words();
            }
        }
    }
    const HANDLE written = out.handle;
    out.handle = INVALID_HANDLE_VALUE;
    if (!CloseHandle(written) && problem.empty()) {
        problem = "cannot write " + to + ": " + last_error_words();
    }
    if (!problem.empty()) {
        std::remove(to.c_str());
    }
    return problem;
}

std::string folder_of_others(const std::string&)
{
    return ""; // %LOCALAPPDATA% is the user's own
}

} // namespace lessoncheck
