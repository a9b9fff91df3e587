/*
 * Finds a report path that names the same file as an input or another report, and words the
 * refusal for the caller to throw.
 */
#include "report_paths.hpp"

#include <filesystem>

namespace lessoncheck {

bool same_file(const std::string& a, const std::string& b)
{
    std::error_code error;
    // Sees through links, but only for files that exist. Reports often do not exist yet, so the
    // paths are then compared in normal form: "out/../a.csv" equals "a.csv".
    if (std::filesystem::equivalent(a, b, error)) {
        return true;
    }
    const auto where = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::weakly_canonical(std::filesystem::absolute(path, ignored), ignored)
            .lexically_normal();
    };
    return where(a) == where(b);
}

std::string clashing_paths(const std::vector<NamedPath>& written,
                           const std::vector<NamedPath>& read)
{
    for (auto report = written.begin(); report != written.end(); ++report) {
        for (const NamedPath& input : read) {
            if (same_file(report->path, input.path)) {
                return report->what + " " + report->path + " is " + input.what +
                       ": give the report a file of its own";
            }
        }
        // Looks only at earlier reports, so no report meets itself and each pair is tested once.
        // Only the first clash is told.
        for (auto other = written.begin(); other != report; ++other) {
            if (same_file(report->path, other->path)) {
                return report->what + " " + report->path + " is also the file of " + other->what +
                       ": give each report a file of its own";
            }
        }
    }
    return "";
}

} // namespace lessoncheck
