#include "formats.hpp"

#include <algorithm>
#include <cstddef>

namespace lessoncheck {

namespace {

unsigned byte_at(const std::string& text, std::size_t at)
{
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
}

// The size of the UTF-8 character at `at`; 0 where the bytes there are
// not one (a stray or missing continuation byte, an overlong form, a
// surrogate, past U+10FFFF).
std::size_t utf8_size(const std::string& text, std::size_t at)
{
    const unsigned lead = byte_at(text, at);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t size = 0;
    unsigned low = 0x80; // the range of the second byte
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    }
    else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    }
    else {
        return 0;
    }
    if (byte_at(text, at + 1) < low || byte_at(text, at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < size; ++i) {
        if (byte_at(text, at + i) < 0x80 || byte_at(text, at + i) > 0xBF) {
            return 0;
        }
    }
    return size;
}

// `code` in `count` hexadecimal digits: "1B".
std::string hex_digits(unsigned code, int count)
{
    const char* digits = "0123456789ABCDEF";
    std::string text;
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) {
        text += digits[(code >> static_cast<unsigned>(shift)) & 0xfu];
    }
    return text;
}

// "\x1B" for the byte 0x1b.
std::string hex(unsigned code)
{
    return "\\x" + hex_digits(code, 2);
}

// The code point of the UTF-8 character of `size` bytes at `at`.
unsigned code_point(const std::string& text, std::size_t at, std::size_t size)
{
    const unsigned lead_bits[] = {0, 0x7f, 0x1f, 0x0f, 0x07};
    unsigned code = byte_at(text, at) & lead_bits[size];
    for (std::size_t i = 1; i < size; ++i) {
        code = (code << 6) | (byte_at(text, at + i) & 0x3fu);
    }
    return code;
}

// True for a character that turns the direction of the text after it, or
// breaks a line where a terminal or a page does not show one: the bidi
// controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and
// the line and paragraph separators (U+2028, U+2029).
bool is_unseen_control(const std::string& text, std::size_t at, std::size_t size)
{
    const unsigned code = code_point(text, at, size);
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

std::string counted(std::size_t count, const std::string& what)
{
    return std::to_string(count) + " more " + what + (count == 1 ? "" : "s");
}

} // namespace

std::size_t character_size(const std::string& text, std::size_t at)
{
    const std::size_t size = utf8_size(text, at);
    return size == 0 ? 1 : size;
}

std::string printable(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t size = utf8_size(text, at);
        const unsigned code = byte_at(text, at);
        if (size == 0) {
            shown += hex(code);
            ++at;
        }
        else if (size == 2 && code == 0xC2 && byte_at(text, at + 1) < 0xA0) { // a C1 control
            shown += hex(code) + hex(byte_at(text, at + 1));
            at += 2;
        }
        else if (size > 1 && is_unseen_control(text, at, size)) {
            shown += "\\u" + hex_digits(code_point(text, at, size), 4);
            at += size;
        }
        else if (size > 1) {
            shown.append(text, at, size);
            at += size;
        }
        else {
            switch (text[at]) {
            case '\x1b':
                shown += "\xE2\x90\x9B"; // ␛
                break;
            case '\a':
                shown += "\\a";
                break;
            case '\r':
                shown += "\\r";
                break;
            case '\0':
                shown += "\\0";
                break;
            case '\t':
            case '\n':
                shown += text[at];
                break;
            default:
                shown += code < 0x20 || code == 0x7f ? hex(code) : std::string(1, text[at]);
            }
            ++at;
        }
    }
    return shown;
}

std::string printable_name(const std::string& name)
{
    std::string shown;
    for (const char c : printable(name)) {
        shown += c == '\n'   ? std::string("\\n")
                 : c == '\t' ? std::string("\\t")
                             : std::string(1, c);
    }
    return shown;
}

Kept first_characters(const std::string& line, std::size_t most)
{
    Kept kept;
    std::size_t at = 0;
    for (std::size_t count = 0; at < line.size() && count < most; ++count) {
        at += character_size(line, at);
    }
    kept.text = line.substr(0, at);
    for (; at < line.size(); ++kept.more) {
        at += character_size(line, at);
    }
    return kept;
}

bool ends_with(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string without_line_end(std::string line)
{
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    return line;
}

std::size_t width(const std::string& text)
{
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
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
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const Kept kept = first_characters(text.substr(start, end - start), most_characters);
        result += printable(kept.text) + more_characters(kept.more);
        if (end < text.size()) {
            result += '\n';
        }
        start = end + 1;
    }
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
        const unsigned code = byte_at(text, at);
        const std::size_t size = utf8_size(text, at);
        if (size == 0) {
            escaped += "\\" + hex(code); // the text \xNN, its backslash escaped
        }
        else if (size > 1) {
            escaped.append(text, at, size);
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
