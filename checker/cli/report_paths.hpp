// The files a command writes told apart from those it reads: no report may
// be written over a submission, a case file or another report.
#pragma once

#include <string>
#include <vector>

namespace lessoncheck {

// A path a command names, and what it is there: "--csv", "a submission".
struct NamedPath {
    std::string what;
    std::string path;
};

// True when `a` and `b` name the same file: the very file where both are
// there (a hard link or another spelling of the path included), else the
// same path once made absolute, with links of the folders above followed.
bool same_file(const std::string& a, const std::string& b);

// "" when each of `written` is a file of its own: none of them is one of
// `read`, and no two of them are the same; else the first clash, told for a
// usage error: "--csv ana/stopmean.cpp is a submission: give the report a
// file of its own".
std::string clashing_paths(const std::vector<NamedPath>& written,
                           const std::vector<NamedPath>& read);

} // namespace lessoncheck
