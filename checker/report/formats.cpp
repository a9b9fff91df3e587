/*
 * Cuts and escapes text for the reports. Cutting counts characters, not bytes: first_characters
 * steps through a line with character_size, and cut_line and shown build on it, making the kept
 * part printable only after the cut and then adding how much was left out. csv_field, html_text
 * and json_text stand apart from that and from each other; each returns a new string for one
 * format.
 */
#include "formats.hpp"

#include <algorithm>
#include <cstddef>

namespace lessoncheck {

namespace {

std::string counted(std::size_t count, const std::string& what)
{
    return std::to_string(count) + " more " + what + (count == 1 ? "" : "s");
}

} // namespace

Kept first_characters(const std::string& line, std::size_t most)
{
    Kept kept;
    std::size_t at = 0;
    // at moves by whole characters, so the cut does not fall inside one: "aéb" with most at 2
    // keeps "aé" and leaves more at 1.
    for (std::size_t count = 0; at < line.size() && count < most; ++count) {
        at += character_size(line, at);
    }
    kept.text = line.substr(0, at);
    for (; at < line.size(); ++kept.more) {
        at += character_size(line, at);
    }
    return kept;
}

std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so the two
        // bytes of é make one column.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::string more_characters(std::size_t count)
{
    return count == 0 ? "" : " \xE2\x80\xA6 " + counted(count, "character");
}

std::string cut_line(const std::string& line, std::size_t most,
                     std::string (*show)(const std::string&))
{
    const Kept kept = first_characters(line, most);
    return show(kept.text) + more_characters(kept.more);
}

std::size_t difference_characters(std::size_t column)
{
    return column + kLineCharacters;
}

std::string more_lines(std::size_t count)
{
    return count == 0 ? "" : "\xE2\x80\xA6 " + counted(count, "line");
}

std::string shown(const std::string& text, std::size_t most_lines, std::size_t most_characters)
{
    std::string result;
    std::size_t start = 0;
    for (std::size_t lines = 0; start < text.size() && lines < most_lines; ++lines) {
        // A last line without a line end gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const Kept kept = first_characters(text.substr(start, end - start), most_characters);
        result += printable(kept.text) + more_characters(kept.more);
        if (end < text.size()) {
            result += '\n';
        }
        // After such a last line start is past the end, which stops the loop and skips the count
        // below.
        start = end + 1;
    }
    // Of "a\nb\nc" with one line shown, "b\nc" is left: one line end, and one more for the c that
    // has none, so 2 more lines.
    if (start < text.size()) {
        const auto line_ends =
            std::count(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), '\n');
        const std::size_t left =
            static_cast<std::size_t>(line_ends) + (text.back() == '\n' ? 0 : 1);
        result += more_lines(left) + "\n";
    }
    return result;
}

std::string csv_field(const std::string& text)
{
    const bool formula =
        !text.empty() && std::string("=+-@\t\r").find(text.front()) != std::string::npos;
    // The ' goes in before the test for quoting, so "=1,2" becomes '=1,2 and is then put in quotes
    // for its comma.
    const std::string field = formula ? "'" + text : text;
    if (field.find_first_of(",;\"\r\n") == std::string::npos) {
        return field;
    }
    std::string quoted = "\"";
    for (const char c : field) {
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return quoted + "\"";
}

std::string html_text(const std::string& text)
{
    std::string escaped;
    // A single quote stays as it is, so an attribute that takes this text must be in double
    // quotes.
    for (const char c : text) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

std::string json_text(const std::string& text)
{
    std::string escaped = "\"";
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        const unsigned code = static_cast<unsigned char>(text[at]);
        const std::size_t size = utf8_at(text, at).size;
        if (size == 0) {
            escaped += "\\" + hex(code); // the text \xNN, its backslash escaped
        }
        else if (size > 1) {
            escaped.append(text, at, size);
            // The loop's own ++at makes the last step past the character.
            at += size - 1;
        }
        else if (c == '"' || c == '\\') {
            escaped += '\\';
            escaped += c;
        }
        else if (c == '\n') {
            escaped += "\\n";
        }
        else if (code < 0x20) {
            const char* digits = "0123456789abcdef";
            escaped += "\\u00";
            escaped += digits[code >> 4];
            escaped += digits[code & 0xf];
        }
        else {
            escaped += c;
        }
    }
    return escaped + "\"";
}

} // namespace lessoncheck
