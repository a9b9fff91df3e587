// The screens of a program's variants, as kept in a data file beside its
// cases (<program>.variants), and the match of a learner's screens with
// them. Pure logic: the file's text in, the file's text out.
//
// The file: a few lines of text, one field a line.
//
//     variants of launchtick
//     reference 5f0c1d2e3a4b5c6d      the key: FNV-1a of the reference's bytes
//     cases 0a1b2c3d4e5f6a7b          and of each case file's name and bytes
//     words lesson                    which words a hint uses: lesson or exercise
//     model /home/t/countup.cpp       (where given) the model answer they are made from
//     variant comparison 20
//     before counter > 0
//     after counter > 1
//     lesson Your screen is what launchtick.cpp shows when ...
//     exercise Your screen is what the answer shows when ...
//     case counts-down-from-three
//     pipe 9a8b7c6d5e4f3a2b 131        a screen a run ended by itself: its key and size
//     terminal stopped                  one that a limit or a crash stopped: its text
//     | Enter a starting value for the count down: 3\n
//     = 40*Count Down = 3\n
//
// A case that is not named showed what the case expects, both ways. A
// screen of a run that ended by itself is matched whole, so its key alone
// is kept (FNV-1a of its bytes, and its size). One that a stop cut short
// is matched as far as it went, so its first kKeptBytes are kept: its
// lines ("| TEXT"), each run of equal lines once with its count
// ("= COUNT*TEXT"), each byte that is not printable or is a backslash
// written as an escape (\n, \\, \xNN).
#pragma once

#include "make_variants.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace variants {

// The most bytes kept of a screen that a stop cut short.
constexpr std::size_t kKeptBytes = 512;

// What one program showed on one case, both ways. A screen read from a
// file, of a run that ended by itself, is its key alone (`pipe` or
// `terminal` then empty).
struct Shown {
    std::string pipe; // what it wrote through the pipe
    std::string pipe_key;
    bool pipe_stopped = false;
    bool at_terminal = false; // it ran at a terminal too
    std::string terminal;     // its screen there
    std::string terminal_key;
    bool terminal_stopped = false;
};

// `shown` as kept: each stopped screen cut to kKeptBytes, each other one
// its key alone.
Shown kept(Shown shown);

// The key of a whole screen: its bytes' FNV-1a and its size.
std::string screen_key(const std::string& screen);

struct StoredVariant {
    ChangeKind kind = ChangeKind::comparison;
    std::size_t line = 0;
    std::string before, after, lesson_words, exercise_words;
    std::map<std::string, Shown> cases; // by case name: those where it differs from the case
};

struct VariantFile {
    std::string program;
    std::string reference_key; // of the reference answer's bytes
    std::string cases_key;     // of the case files' names and bytes
    bool lesson = false;       // a lesson's variants, named in its words; else an exercise's
    std::string model;         // where set: the model answer that they are made from, elsewhere
    std::vector<StoredVariant> variants;
};

// FNV-1a, 64 bits, as 16 hexadecimal digits.
std::string key_of_bytes(const std::string& bytes);

// The key of a program's case files: (name, bytes) in any order.
std::string key_of_cases(std::vector<std::pair<std::string, std::string>> files);

std::string file_text(const VariantFile& file);

// Reads what file_text wrote. Throws std::runtime_error, naming the line,
// where `text` is not such a file.
VariantFile read_file_text(const std::string& text);

// One case of a learner's check: its name, whether it passed, what it showed.
struct Seen {
    std::string name;
    bool passed = false;
    Shown shown;
};

// Whether `learner` shows what `variant` shows: the terminal screens where
// both ran there, else the pipe's output; whole where neither was stopped,
// else the shorter a start of the other (each cut to kKeptBytes) where both were.
bool shows_the_same(const Shown& learner, const Shown& variant);

// The simplest variant (by kind, then by its place in the file) that
// shows what the learner showed on every case checked: the same screens on
// each failed case, and what the case expects on each passed one; nullptr
// where none does or no case failed.
const StoredVariant* matching_variant(const VariantFile& file, const std::vector<Seen>& seen);
// Every variant that does, simplest first.
std::vector<const StoredVariant*> matching_variants(const VariantFile& file,
                                                    const std::vector<Seen>& seen);

// The variants that show what every case expects, both ways: changes to
// the reference that no case catches.
std::vector<const StoredVariant*> passing_variants(const VariantFile& file);

// What a variant changes, where, for the teacher: "line 20's `counter > 0`
// is `counter > 1`" in a lesson's file; "line 20: its loop's test stops one
// value sooner" in an exercise's, which keeps no code of the answer.
std::string change_text(const StoredVariant& variant, bool lesson);

} // namespace variants
