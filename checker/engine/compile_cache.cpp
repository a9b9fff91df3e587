#include "compile_cache.hpp"

#include "whole_file.hpp"

#include "file_copy.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace lessoncheck {

namespace {

namespace fs = std::filesystem;

constexpr const char* kHeader = "lessoncheck compiled program 1\n";
constexpr const char* kEnding = ".entry";

// FNV-1a, 64 bits: quick, and enough to find an entry and to tell a whole
// one from one cut short; the entry's own bytes are compared before use.
std::uint64_t fnv1a(const std::string& bytes, std::uint64_t hash = 14695981039346656037ULL)
{
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string hex(std::uint64_t value)
{
    static const char digits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (int i = 15; i >= 0; --i) {
        text[static_cast<std::size_t>(i)] = digits[value & 15];
        value >>= 4;
    }
    return text;
}

// One field: its name, its size, a line end, its bytes and a line end.
void put(std::string& text, const char* name, const std::string& bytes)
{
    text += name;
    text += " " + std::to_string(bytes.size()) + "\n";
    text += bytes;
    text += "\n";
}

// Reads the field `name` at `at` in `text` into `bytes`; false when it is not there whole.
bool take(const std::string& text, std::size_t& at, const std::string& name, std::string& bytes)
{
    const std::string start = name + " ";
    if (text.compare(at, start.size(), start) != 0) {
        return false;
    }
    const std::size_t number = at + start.size();
    const std::size_t line_end = text.find('\n', number);
    if (line_end == std::string::npos || line_end == number || line_end - number > 12) {
        return false;
    }
    std::size_t size = 0;
    for (std::size_t i = number; i < line_end; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        size = size * 10 + static_cast<std::size_t>(text[i] - '0');
    }
    const std::size_t begin = line_end + 1;
    if (size > text.size() || begin > text.size() - size || begin + size >= text.size() ||
        text[begin + size] != '\n') {
        return false;
    }
    bytes = text.substr(begin, size);
    at = begin + size + 1;
    return true;
}

// The whole of a file of at most `most` bytes; nothing when it cannot be read.
std::optional<std::string> file_text(const fs::path& path, std::size_t most)
{
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (error || size > most) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(&text[0], static_cast<std::streamsize>(text.size()))) {
        return std::nullopt;
    }
    return text;
}

} // namespace

std::size_t cache_bound()
{
    const char* setting = std::getenv("LESSONCHECK_CACHE_BYTES");
    if (setting == nullptr || *setting == '\0') {
        return kCacheBytes;
    }
    char* end = nullptr;
    const unsigned long long bytes = std::strtoull(setting, &end, 10);
    return *end == '\0' ? static_cast<std::size_t>(bytes) : kCacheBytes;
}

std::string default_cache_folder()
{
    auto set = [](const char* name) -> std::string {
        const char* value = std::getenv(name);
        return value != nullptr ? value : "";
    };
#if defined(_WIN32)
    const std::string base = set("LOCALAPPDATA");
#else
    std::string base = set("XDG_CACHE_HOME");
    if (base.empty() || !fs::path(base).is_absolute()) { // a relative one is to be ignored
        const std::string home = set("HOME");
        base = home.empty() ? "" : (fs::path(home) / ".cache").string();
    }
#endif
    if (base.empty() || !fs::path(base).is_absolute()) {
        return "";
    }
    return (fs::path(base) / "lessoncheck" / "compiled").string();
}

std::string entry_name(const std::string& key, const std::string& source)
{
    return hex(fnv1a(source, fnv1a(key + '\0'))) + kEnding;
}

std::string entry_text(const std::string& key, const std::string& source, const Compiled& compiled)
{
    std::string text = kHeader;
    put(text, "key", key);
    put(text, "source", source);
    put(text, "status", compiled.compiled ? "compiled" : "failed");
    put(text, "copy", compiled.copy);
    put(text, "folder", compiled.folder);
    put(text, "messages", compiled.messages);
    put(text, "program", compiled.compiled ? compiled.program : "");
    text += "checksum " + hex(fnv1a(text)) + "\n";
    return text;
}

std::optional<Compiled> read_entry(const std::string& text, const std::string& key,
                                   const std::string& source)
{
    const std::string header = kHeader;
    const std::size_t checksum = text.rfind("checksum ");
    if (text.compare(0, header.size(), header) != 0 || checksum == std::string::npos ||
        text.compare(checksum, std::string::npos,
                     "checksum " + hex(fnv1a(text.substr(0, checksum))) + "\n") != 0) {
        return std::nullopt;
    }
    std::size_t at = header.size();
    std::string stored_key, stored_source, status;
    Compiled compiled;
    if (!take(text, at, "key", stored_key) || stored_key != key ||
        !take(text, at, "source", stored_source) || stored_source != source ||
        !take(text, at, "status", status) || (status != "compiled" && status != "failed") ||
        !take(text, at, "copy", compiled.copy) || !take(text, at, "folder", compiled.folder) ||
        !take(text, at, "messages", compiled.messages) ||
        !take(text, at, "program", compiled.program) || at != checksum) {
        return std::nullopt;
    }
    compiled.compiled = status == "compiled";
    if (compiled.compiled == compiled.program.empty()) {
        return std::nullopt; // a program that compiled has its bytes, and only that one
    }
    return compiled;
}

CompileCache::CompileCache(std::string folder, std::size_t bound)
    : folder_(std::move(folder)), bound_(bound)
{
    if (folder_.empty()) {
        return;
    }
    std::error_code error;
    if (!fs::is_directory(folder_, error)) {
        fs::create_directories(folder_, error);
        // Its own user's alone: the entries are programs that a check trusts.
        fs::permissions(folder_, fs::perms::owner_all, error);
    }
    if (!fs::is_directory(folder_, error)) {
        folder_.clear(); // every source is compiled, as without a cache
        return;
    }
    why_not_ = folder_of_others(folder_);
    if (!why_not_.empty()) {
        folder_.clear();
    }
}

bool CompileCache::usable() const
{
    return !folder_.empty();
}

const std::string& CompileCache::why_not() const
{
    return why_not_;
}

std::optional<Compiled> CompileCache::find(const std::string& key, const std::string& source) const
{
    if (folder_.empty()) {
        return std::nullopt;
    }
    const fs::path path = fs::path(folder_) / entry_name(key, source);
    const std::optional<std::string> text =
        file_text(path, kLargestProgram + 2 * kLargestSource + key.size() + 4096);
    if (!text) {
        return std::nullopt;
    }
    std::optional<Compiled> found = read_entry(*text, key, source);
    if (found) {
        std::error_code error; // used now: the last to go when the cache is full
        fs::last_write_time(path, fs::file_time_type::clock::now(), error);
    }
    return found;
}

void CompileCache::keep(const std::string& key, const std::string& source,
                        const Compiled& compiled) const
{
    if (folder_.empty()) {
        return;
    }
    const std::string text = entry_text(key, source, compiled);
    if (text.size() > bound_) {
        return;
    }
    const fs::path entry = fs::path(folder_) / entry_name(key, source);
    try {
        write_whole_file(entry.string(), text);
    }
    catch (const std::exception&) {
        return; // the program is compiled again next time
    }
    std::error_code error;
    // The oldest entries go until the rest fit; a file being written by
    // another run is left to it unless it is an hour old (a run that died).
    struct Kept {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Kept> all;
    std::uintmax_t total = 0;
    const auto an_hour_ago = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const fs::path path = it->path();
        std::error_code ignored;
        const auto used = fs::last_write_time(path, ignored);
        const auto size = fs::file_size(path, ignored);
        if (ignored) {
            continue; // gone meanwhile, or not a file
        }
        if (path.extension() == kEnding) {
            all.push_back({path, used, size});
            total += size;
        }
        else if (used < an_hour_ago) {
            fs::remove(path, ignored);
        }
    }
    std::sort(all.begin(), all.end(), [](const Kept& a, const Kept& b) { return a.used < b.used; });
    for (const Kept& old : all) {
        if (total <= bound_) {
            break;
        }
        std::error_code ignored;
        fs::remove(old.path, ignored);
        total -= old.size;
    }
}

} // namespace lessoncheck
