// Text as Windows' own calls take and give it; for the Windows side of the
// runner only, and not part of its interface.
#pragma once

#include <string>
#include <windows.h>

namespace runner {

// UTF-8 text as the UTF-16 that Windows' wide calls take.
std::wstring wide(const std::string& text);

// Windows' own words for an error code, such as "The system cannot find the
// file specified", without the full stop and line end.
std::string windows_message(DWORD error);

// One argument quoted so that a program's C runtime splits it back out of
// the command line unchanged.
std::wstring quoted_argument(const std::wstring& argument);

} // namespace runner
