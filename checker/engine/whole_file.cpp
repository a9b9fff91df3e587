/*
 * Replaces a file by writing the new text to a temporary file beside it and renaming that over the
 * target, and reads a file back in one string. A failed write or rename removes the temporary file
 * and leaves the target as it was. Both directions work in binary, so bytes pass unchanged, and
 * report failure by throwing std::runtime_error.
 */
#include "whole_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>

namespace lessoncheck {

namespace fs = std::filesystem;

namespace {

// A name of its own beside `path`, so that two runs that write the same
// file at once never write into one file.
std::string beside_name(const std::string& path)
{
    static std::mt19937_64 random(std::random_device{}());
    static std::mutex random_mutex;
    // The generator is shared by all threads, and drawing a number changes its state.
    const std::lock_guard<std::mutex> lock(random_mutex);
    return path + ".new-" + std::to_string(random() % 1000000000u);
}

} // namespace

void write_whole_file(const std::string& path, const std::string& text)
{
    const std::string beside = beside_name(path);
    std::FILE* file = std::fopen(beside.c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error("cannot write " + beside + ": " + std::strerror(errno));
    }
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Kept before fclose, which may set errno itself.
    const int write_error = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up first as a failed
    // close.
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) {
        const int cause = !written && write_error != 0 ? write_error : errno;
        std::remove(beside.c_str());
        throw std::runtime_error("cannot write " + beside + ": " + std::strerror(cause));
    }
    std::error_code error;
    fs::rename(beside, path, error);
    if (error) {
        std::remove(beside.c_str());
        throw std::runtime_error("cannot write " + path + ": " + error.message());
    }
}

std::string read_whole_file(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    }
    std::string text;
    char buffer[8192];
    std::size_t got = 0;
    errno = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, got);
    }
    // Must come before fclose, as ferror needs the open stream; EIO stands in where errno stayed
    // 0.
    const int cause = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (cause != 0) {
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(cause));
    }
    return text;
}

} // namespace lessoncheck
