/*
 * Turns a program's variants into a line-based text and back, and finds the variants that show
 * what a learner's run showed. file_text and read_file_text are two halves of one format, as are
 * escaped and unescaped, and write_screen and read_screen: a change to one needs the same change
 * in the other. Before writing, kept replaces a complete screen by its key and cuts a stopped one,
 * so matching compares keys for the first and text for the second. The matching functions return
 * pointers into the file's own variants, which hold only while that file lives and its list is
 * unchanged.
 */
#include "variant_file.hpp"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace variants {

namespace {

// read_file_text compares and skips exactly these 12 characters by number, so a new text needs its
// length changed there too.
const char* const kFirstLine = "variants of ";

// Makes any text fit on one line of the file: a tab becomes \x09, a newline \n, and a backslash is
// doubled so that it cannot be taken for an escape. Bytes from 0x80 up pass unchanged, so UTF-8
// stays readable.
std::string escaped(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // As a signed char, a byte from 0x80 up would be negative and count as below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\') {
            out += "\\\\";
        }
        else if (c == '\n') {
            out += "\\n";
        }
        else if (byte < 0x20 || byte == 0x7f) {
            // Room for the backslash, the x, two digits and the closing null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
        else {
            out += c;
        }
    }
    return out;
}

// Takes lower case alone, as escaped writes it with %02x; -1 for any other character.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// False where `text` holds an escape that escaped() does not write.
bool unescaped(const std::string& text, std::string& out)
{
    // Decoded text is appended to `out`, which is not cleared first, so callers pass an empty
    // string. On failure `out` keeps what was decoded up to there.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) {
            return false;
        }
        const char what = text[++i];
        if (what == '\\') {
            out += '\\';
        }
        else if (what == 'n') {
            out += '\n';
        }
        else if (what == 'x' && i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                 hex_digit(text[i + 2]) >= 0) {
            // For \x1b this is 1 * 16 + 11 = 27. i stands on the x here, so the digits are at i +
            // 1 and i + 2.
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        }
        else {
            return false;
        }
    }
    return true;
}

// A screen's lines: each run of equal lines once, "= COUNT*TEXT".
void write_screen(std::ostringstream& out, const std::string& screen)
{
    std::size_t at = 0;
    while (at < screen.size()) {
        // The line includes its newline. For a last line without one, find gives npos, the minimum
        // is size - 1, and the line ends at the screen's end.
        const std::size_t end = std::min(screen.find('\n', at), screen.size() - 1) + 1;
        const std::string line = screen.substr(at, end - at);
        std::size_t count = 1;
        // The length is tested before comparing, so a run cannot reach past the end. With three
        // lines of "a" and a newline (6 bytes), count goes to 3 and stops, as a fourth would need
        // 8 bytes.
        while (at + (count + 1) * line.size() <= screen.size() &&
               screen.compare(at + count * line.size(), line.size(), line) == 0) {
            ++count;
        }
        if (count == 1) {
            out << "| " << escaped(line) << "\n";
        }
        else {
            out << "= " << count << "*" << escaped(line) << "\n";
        }
        at += count * line.size();
    }
}

std::string cut(const std::string& screen, bool stopped)
{
    return stopped && screen.size() > kKeptBytes ? screen.substr(0, kKeptBytes) : screen;
}

// A stopped run matches only a stopped one. Complete screens must be equal: through the key where
// the variant has one, else by their text.
bool same_screen(const std::string& learner, bool learner_stopped, const std::string& variant,
                 const std::string& variant_key, bool variant_stopped)
{
    if (learner_stopped != variant_stopped) {
        return false;
    }
    if (!learner_stopped) {
        return variant_key.empty() ? learner == variant : screen_key(learner) == variant_key;
    }
    const std::string a = cut(learner, true), b = cut(variant, true);
    // Of two stopped screens, one need only be the beginning of the other: "ab" and "abc" match,
    // and an empty one matches any.
    const std::size_t shorter = std::min(a.size(), b.size());
    return a.compare(0, shorter, b, 0, shorter) == 0;
}

// Reads the text line by line and keeps the line's number, so that each failure can name its
// place.
class Reader {
  public:
    explicit Reader(const std::string& text) : lines_(text) {}

    bool next()
    {
        // Counted before reading, so the first line is 1, and a failure at the end of the text
        // names the line after the last.
        ++number_;
        return static_cast<bool>(std::getline(lines_, line_));
    }
    const std::string& line() const
    {
        return line_;
    }
    // The rest of the line after "word ", or a failure.
    std::string after(const std::string& word)
    {
        if (line_.compare(0, word.size() + 1, word + " ") != 0) {
            fail("expected " + word);
        }
        return line_.substr(word.size() + 1);
    }
    // Takes the word alone or before a space, so "cases" does not pass for "case".
    bool starts(const std::string& word) const
    {
        return line_ == word || line_.compare(0, word.size() + 1, word + " ") == 0;
    }
    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::runtime_error("line " + std::to_string(number_) + ": " + why);
    }

  private:
    std::istringstream lines_;
    std::string line_;
    std::size_t number_ = 0;
};

// A screen's "| TEXT" and "= COUNT*TEXT" lines, from the line after its header; leaves the
// reader on the line after them (false at the end of the text).
bool read_screen(Reader& in, std::string& screen)
{
    while (in.next()) {
        if (in.line().compare(0, 2, "| ") == 0) {
            std::string text;
            if (!unescaped(in.line().substr(2), text) || text.empty()) {
                in.fail("a screen's line that is empty or holds an unknown escape");
            }
            screen += text;
            continue;
        }
        if (in.line().compare(0, 2, "= ") != 0) {
            return true;
        }
        // The first star ends the count, so the text after it may hold stars of its own.
        const std::size_t star = in.line().find('*');
        const std::string count_text =
            star == std::string::npos ? "" : in.line().substr(2, star - 2);
        // At most 9 digits, so that stoul below can neither fail nor overflow.
        if (count_text.empty() || count_text.size() > 9 ||
            count_text.find_first_not_of("0123456789") != std::string::npos) {
            in.fail("expected = COUNT*TEXT");
        }
        std::string text;
        if (!unescaped(in.line().substr(star + 1), text) || text.empty()) {
            in.fail("a screen's line that is empty or holds an unknown escape");
        }
        const std::size_t count = std::stoul(count_text);
        // Limits what one short line can grow to, before anything is built: 5000000 times 4 bytes
        // is 20000000, above the 16777216 allowed.
        if (count * text.size() > (std::size_t(1) << 24)) {
            in.fail("a screen too large");
        }
        for (std::size_t i = 0; i < count; ++i) {
            screen += text;
        }
    }
    return false;
}

} // namespace

// Works on its own copy. A key already there is left alone, so a Shown read back from a file
// passes through unchanged.
Shown kept(Shown shown)
{
    // std::tie makes tuples of references, so assigning to these names changes `shown` itself.
    for (auto [screen, key, stopped] :
         {std::tie(shown.pipe, shown.pipe_key, shown.pipe_stopped),
          std::tie(shown.terminal, shown.terminal_key, shown.terminal_stopped)}) {
        if (stopped) {
            screen = cut(screen, true);
        }
        else if (key.empty()) {
            key = screen_key(screen);
            screen.clear();
        }
    }
    if (!shown.at_terminal) {
        // The loop gives even an absent terminal screen a key, that of the empty text; it is
        // dropped here.
        shown.terminal_key.clear();
    }
    return shown;
}

// The length stands beside the hash, so two screens are confused only where both agree. The empty
// screen gives "cbf29ce484222325 0".
std::string screen_key(const std::string& screen)
{
    return key_of_bytes(screen) + " " + std::to_string(screen.size());
}

// The 64-bit FNV-1a hash as 16 hexadecimal digits. Stored files hold such keys, so a change to the
// constants or to the order of the two steps makes them match nothing new.
std::string key_of_bytes(const std::string& bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the key would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string key_of_cases(std::vector<std::pair<std::string, std::string>> files)
{
    // Sorted, so that the key does not depend on the order in which the files were listed.
    std::sort(files.begin(), files.end());
    std::string all;
    for (const auto& [name, bytes] : files) {
        // The size marks where each file's bytes end; without it, bytes moved from one file's end
        // into the next one's name could give the same text.
        all += name + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
    }
    return key_of_bytes(all);
}

// Writes the lines in the one order that read_file_text accepts. The model line is left out when
// empty, and a variant without cases ends after its "exercise" line.
std::string file_text(const VariantFile& file)
{
    std::ostringstream out;
    out << kFirstLine << file.program << "\n";
    out << "reference " << file.reference_key << "\n";
    out << "cases " << file.cases_key << "\n";
    out << "words " << (file.lesson ? "lesson" : "exercise") << "\n";
    if (!file.model.empty()) {
        out << "model " << escaped(file.model) << "\n";
    }
    for (const StoredVariant& variant : file.variants) {
        out << "variant " << kind_name(variant.kind) << " " << variant.line << "\n";
        out << "before " << escaped(variant.before) << "\n";
        out << "after " << escaped(variant.after) << "\n";
        out << "lesson " << escaped(variant.lesson_words) << "\n";
        out << "exercise " << escaped(variant.exercise_words) << "\n";
        for (const auto& [name, shown] : variant.cases) {
            const Shown stored = kept(shown);
            out << "case " << name << "\n";
            // A stopped screen has no key in the file; its text follows instead. A complete one
            // has its key here and no lines after it.
            out << "pipe" << (stored.pipe_stopped ? " stopped" : " " + stored.pipe_key) << "\n";
            write_screen(out, stored.pipe);
            if (stored.at_terminal) {
                out << "terminal"
                    << (stored.terminal_stopped ? " stopped" : " " + stored.terminal_key) << "\n";
                write_screen(out, stored.terminal);
            }
        }
    }
    return out.str();
}

// Throws std::runtime_error with the line's number at the first line that does not fit; no partly
// read file is returned.
VariantFile read_file_text(const std::string& text)
{
    VariantFile file;
    Reader in(text);
    if (!in.next() || in.line().compare(0, 12, kFirstLine) != 0) {
        in.fail("expected \"variants of PROGRAM\"");
    }
    file.program = in.line().substr(12);
    // The result of next() can be ignored where after() follows: past the end of the text, the
    // line it looks at does not begin with the expected word, so after() throws.
    in.next();
    file.reference_key = in.after("reference");
    in.next();
    file.cases_key = in.after("cases");
    in.next();
    const std::string words = in.after("words");
    if (words != "lesson" && words != "exercise") {
        in.fail("expected words lesson or words exercise");
    }
    file.lesson = words == "lesson";
    bool more = in.next();
    if (more && in.starts("model")) {
        if (!unescaped(in.after("model"), file.model)) {
            in.fail("an unknown escape");
        }
        more = in.next();
    }
    while (more) {
        StoredVariant variant;
        // Any line that belongs to no earlier part ends up here, and after() refuses it.
        std::istringstream head(in.after("variant"));
        std::string kind;
        head >> kind >> variant.line;
        // `!head` catches a line number that is missing or not a number.
        if (!kind_of_name(kind, variant.kind) || !head) {
            in.fail("expected variant KIND LINE");
        }
        // Paired by index with `names` below, in the order in which file_text writes them.
        std::string* const fields[] = {&variant.before, &variant.after, &variant.lesson_words,
                                       &variant.exercise_words};
        const char* const names[] = {"before", "after", "lesson", "exercise"};
        for (std::size_t i = 0; i < 4; ++i) {
            in.next();
            if (!unescaped(in.after(names[i]), *fields[i])) {
                in.fail("an unknown escape");
            }
        }
        more = in.next();
        while (more && in.starts("case")) {
            const std::string name = in.after("case");
            Shown& shown = variant.cases[name];
            in.next();
            if (!in.starts("pipe")) {
                in.fail("expected pipe");
            }
            shown.pipe_stopped = in.line() == "pipe stopped";
            shown.pipe_key = shown.pipe_stopped ? "" : in.after("pipe");
            // read_screen has already moved to the line after the screen, so there is no next()
            // before the test for "terminal".
            more = read_screen(in, shown.pipe);
            if (more && in.starts("terminal")) {
                shown.at_terminal = true;
                shown.terminal_stopped = in.line() == "terminal stopped";
                shown.terminal_key = shown.terminal_stopped ? "" : in.after("terminal");
                more = read_screen(in, shown.terminal);
            }
            // same_screen would use the key and ignore the text, so a screen may not bring both.
            if ((!shown.pipe_key.empty() && !shown.pipe.empty()) ||
                (!shown.terminal_key.empty() && !shown.terminal.empty())) {
                in.fail("a screen with both its key and its text");
            }
        }
        file.variants.push_back(std::move(variant));
    }
    return file;
}

// Compares terminals only where both sides have one, else the pipes. The learner's keys are not
// read: its complete screens must still hold their text, not be reduced by kept().
bool shows_the_same(const Shown& learner, const Shown& variant)
{
    if (learner.at_terminal && variant.at_terminal) {
        return same_screen(learner.terminal, learner.terminal_stopped, variant.terminal,
                           variant.terminal_key, variant.terminal_stopped);
    }
    return same_screen(learner.pipe, learner.pipe_stopped, variant.pipe, variant.pipe_key,
                       variant.pipe_stopped);
}

std::vector<const StoredVariant*> matching_variants(const VariantFile& file,
                                                    const std::vector<Seen>& seen)
{
    std::vector<const StoredVariant*> found;
    // Also true for an empty `seen`, so without any case nothing is found.
    if (std::all_of(seen.begin(), seen.end(),
                    [](const Seen& case_seen) { return case_seen.passed; })) {
        return found;
    }
    for (const StoredVariant& variant : file.variants) {
        // The variant must fail the same cases as the learner: an entry in its cases for each
        // failed one, with the same screen, and none for a passed one. With case 1 passed and case
        // 2 failed, a variant that has entries for both is left out.
        const bool all = std::all_of(seen.begin(), seen.end(), [&](const Seen& case_seen) {
            const auto differs = variant.cases.find(case_seen.name);
            if (case_seen.passed) {
                return differs == variant.cases.end();
            }
            return differs != variant.cases.end() &&
                   shows_the_same(case_seen.shown, differs->second);
        });
        if (all) {
            found.push_back(&variant);
        }
    }
    // Ordered by the kind's place in its enum; a stable sort keeps the file's order among variants
    // of one kind.
    std::stable_sort(
        found.begin(), found.end(),
        [](const StoredVariant* a, const StoredVariant* b) { return a->kind < b->kind; });
    return found;
}

// The first of the ordered matches, or null where there is none.
const StoredVariant* matching_variant(const VariantFile& file, const std::vector<Seen>& seen)
{
    const std::vector<const StoredVariant*> found = matching_variants(file, seen);
    return found.empty() ? nullptr : found.front();
}

// Variants without a case entry, which matching_variants cannot find, since a failed case needs
// one.
std::vector<const StoredVariant*> passing_variants(const VariantFile& file)
{
    std::vector<const StoredVariant*> passing;
    for (const StoredVariant& variant : file.variants) {
        if (variant.cases.empty()) {
            passing.push_back(&variant);
        }
    }
    return passing;
}

std::string change_text(const StoredVariant& variant, bool lesson)
{
    // The words between "... shows when " and ": look at ...".
    const std::string& words = lesson ? variant.lesson_words : variant.exercise_words;
    const std::string when = " shows when ";
    const std::size_t start = words.find(when);
    // Searched from the end, so that a change which itself contains these words is not cut short.
    const std::size_t end = words.rfind(": look at");
    // Without both marks in this order the length below would wrap around, so the line and the
    // kind's name are given instead.
    if (start == std::string::npos || end == std::string::npos || end < start + when.size()) {
        return "line " + std::to_string(variant.line) + ": " + kind_name(variant.kind);
    }
    const std::string change = words.substr(start + when.size(), end - start - when.size());
    return lesson ? change : "line " + std::to_string(variant.line) + ": " + change;
}

} // namespace variants
