// lessoncheck merge PART.json... [--csv FILE] [--json FILE]: the class's
// CSV and JSON from the JSON of its parts (--shard).
#include "commands.hpp"

#include "compare.hpp"
#include "merge.hpp"
#include "output.hpp"
#include "report_paths.hpp"
#include "text.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <utility>

namespace lessoncheck {

int merge_command(const Options& options, const char* /*argv0*/)
{
    const std::vector<std::string>& parts = options.words;
    const std::string& csv = options.csv;
    const std::string& json = options.json;
    if (parts.empty()) {
        throw UsageError(
            "merge takes the JSON report of each part of a class (--shard K/N --json)");
    }
    if (csv.empty() && json.empty()) {
        throw UsageError("merge writes --csv FILE, --json FILE or both: name one");
    }
    std::vector<NamedPath> reports, read;
    for (const auto& [option, path] :
         {std::make_pair("--csv", csv), std::make_pair("--json", json)}) {
        if (!path.empty()) {
            reports.push_back({option, path});
        }
    }
    for (const std::string& part : parts) {
        read.push_back({"a part of the class", part});
    }
    const std::string clash = clashing_paths(reports, read);
    if (!clash.empty()) {
        throw UsageError(clash);
    }
    std::vector<std::string> texts;
    for (const std::string& part : parts) {
        try {
            texts.push_back(report_file_text(part));
        }
        catch (const std::exception& error) {
            std::cerr << "lessoncheck: " << printable(error.what()) << "\n";
            return kExitFailed;
        }
    }
    Merged merged;
    try {
        merged = merge_parts(texts, parts);
    }
    catch (const MergeError& error) {
        std::cerr << "lessoncheck: merge: " << printable(error.what()) << "\n";
        return kExitUsage;
    }
    bool written = true;
    for (const auto& [path, text] :
         {std::make_pair(csv, &merged.csv), std::make_pair(json, &merged.json)}) {
        if (path.empty()) {
            continue;
        }
        errno = 0;
        std::ofstream file(path, std::ios::binary);
        file << *text;
        file.close();
        if (!file) {
            std::cerr << "lessoncheck: cannot write " << printable(path) << ": "
                      << std::strerror(errno != 0 ? errno : EIO) << "\n";
            written = false;
        }
    }
    std::cout << parts.size() << " parts, " << merged.submissions
              << " submissions: " << merged.passed << " passed, "
              << merged.submissions - merged.passed << " failed" << std::endl;
    if (!output_written() || !written) {
        return kExitOwnFailure;
    }
    return merged.passed == merged.submissions ? kExitPassed : kExitFailed;
}

} // namespace lessoncheck
