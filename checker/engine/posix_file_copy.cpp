/*
 * Copies one regular file into a newly made file on POSIX systems, and tells whether a folder
 * could be changed by someone other than this process's user. Both functions answer with the
 * problem in words, or with an empty string when there is none. The copy puts its questions to the
 * open descriptor, not to the path, so the file that was checked is the file that is read. A copy
 * that fails after the new file was made removes that file again.
 */
#include "file_copy.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace lessoncheck {

namespace {

// What a file that is not a regular one is, in plain words.
std::string what_it_is(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "is a folder";
    }
    if (S_ISFIFO(mode)) {
        return "is a FIFO (a named pipe), not a file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "is a device, not a file";
    }
    if (S_ISSOCK(mode)) {
        return "is a socket, not a file";
    }
    return "is not a regular file";
}

// Closes `fd` when it goes, whatever happens in between.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0) {
            close(fd);
        }
    }
};

// Writes all of `bytes`; false with errno set when it could not.
bool write_all(int fd, const char* bytes, std::size_t size)
{
    // write may take fewer bytes than it was given, so the loop goes on from where it stopped.
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

std::string copy_regular_file(const std::string& from, const std::string& to, std::size_t most)
{
    // Not through a link (which could point at a file the learner may not
    // read), and without waiting at a FIFO that nobody writes to.
    Descriptor in;
    in.fd = open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0) {
        if (errno == ELOOP) {
            return "is a symbolic link; lessoncheck reads only the file itself, never the one a "
                   "link points to";
        }
        return std::strerror(errno);
    }
    struct stat status = {};
    if (fstat(in.fd, &status) != 0) {
        return std::strerror(errno);
    }
    if (!S_ISREG(status.st_mode)) {
        return what_it_is(status.st_mode);
    }
    const std::string too_large = "is larger than " + size_words(most);
    if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > most) {
        return too_large;
    }
    Descriptor out;
    // O_EXCL makes this fail where `to` exists already, even as a link, so the removal at the end
    // can only meet a file made here.
    out.fd = open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out.fd < 0) {
        return "cannot make " + to + ": " + std::strerror(errno);
    }
    std::string problem;
    // Counts the bytes read, before they are written: with `most` at 10, a read that brings the
    // count to 11 ends the copy, and that piece is not written.
    std::size_t copied = 0;
    std::vector<char> piece(65536);
    while (problem.empty()) {
        const ssize_t got = read(in.fd, piece.data(), piece.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            problem = std::strerror(errno);
        }
        else if (got == 0) {
            break;
        }
        else if ((copied += static_cast<std::size_t>(got)) > most) {
            problem = too_large; // it grew while it was read
        }
        else if (!write_all(out.fd, piece.data(), static_cast<std::size_t>(got))) {
            problem = "cannot write " + to + ": " + std::strerror(errno);
        }
    }
    // Closed by hand because close can report a write that failed late. Setting the member to -1
    // first keeps the destructor from closing the same number again.
    const int written = out.fd;
    out.fd = -1;
    if (close(written) != 0 && problem.empty()) {
        problem = "cannot write " + to + ": " + std::strerror(errno);
    }
    if (!problem.empty()) {
        std::remove(to.c_str());
    }
    return problem;
}

std::string folder_of_others(const std::string& path)
{
    struct stat status = {};
    // stat follows a link, so the folder it points to is the one judged.
    if (stat(path.c_str(), &status) != 0) {
        return path + ": " + std::strerror(errno);
    }
    if (!S_ISDIR(status.st_mode)) {
        return path + ": is not a folder";
    }
    if (status.st_uid != geteuid()) {
        return path + " belongs to another user";
    }
    if ((status.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return path + " can be changed by other users";
    }
    return "";
}

} // namespace lessoncheck
