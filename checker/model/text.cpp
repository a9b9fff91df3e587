/*
 * Decodes UTF-8 one character at a time and builds on that to make arbitrary bytes visible as
 * text. The decoder checks a whole sequence before it reports a size, and size 0 tells its callers
 * to treat the byte as a lone one. The printable forms walk the text by those sizes, so a bad byte
 * costs one step and decoding resumes at the next.
 */
#include "text.hpp"

namespace lessoncheck {

namespace {

// Reading past the end gives 0, which is no continuation byte, so a sequence cut off by the end of
// the text fails the range checks below without a bounds test of its own.
unsigned byte_at(const std::string& text, std::size_t at)
{
    return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
}

// `code` in `count` hexadecimal digits: "1B".
std::string hex_digits(unsigned long code, int count)
{
    const char* digits = "0123456789ABCDEF";
    std::string text;
    // Starts at the highest digit wanted: 0x1B in 2 digits takes shift 4 for "1", then shift 0 for
    // "B". Digits above `count` are dropped.
    for (int shift = 4 * (count - 1); shift >= 0; shift -= 4) {
        text += digits[(code >> static_cast<unsigned>(shift)) & 0xfu];
    }
    return text;
}

// True for a character that turns the direction of the text after it, or
// breaks a line where a terminal or a page does not show one: the bidi
// controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) and
// the line and paragraph separators (U+2028, U+2029).
bool is_unseen_control(unsigned long code)
{
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

} // namespace

std::string hex(unsigned code)
{
    return "\\x" + hex_digits(code, 2);
}

Utf8Character utf8_at(const std::string& text, std::size_t at)
{
    const unsigned lead = byte_at(text, at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t size = 0;
    unsigned low = 0x80; // the range of the second byte
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    }
    else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : low;   // no overlong form
        high = lead == 0xED ? 0x9F : high; // no surrogate
    }
    else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high; // nothing past U+10FFFF
    }
    else {
        return {};
    }
    if (byte_at(text, at + 1) < low || byte_at(text, at + 1) > high) {
        return {};
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2
    // 90 9B starts as 0x2, becomes 0x90, then 0x241B.
    unsigned long code = lead & (0xFFu >> (size + 1));
    for (std::size_t i = 1; i < size; ++i) {
        const unsigned next = byte_at(text, at + i);
        if (next < 0x80 || next > 0xBF) {
            return {};
        }
        code = (code << 6) | (next & 0x3F);
    }
    return {code, size};
}

std::size_t character_size(const std::string& text, std::size_t at)
{
    const std::size_t size = utf8_at(text, at).size;
    return size == 0 ? 1 : size;
}

std::string printable(const std::string& text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Character character = utf8_at(text, at);
        const std::size_t size = character.size;
        const unsigned code = byte_at(text, at);
        if (size == 0) {
            shown += hex(code);
            ++at;
        }
        else if (size == 2 && code == 0xC2 && byte_at(text, at + 1) < 0xA0) { // a C1 control
            shown += hex(code) + hex(byte_at(text, at + 1));
            at += 2;
        }
        else if (size > 1 && is_unseen_control(character.code)) {
            shown += "\\u" + hex_digits(character.code, 4);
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
    // Going byte by byte is sound, since no byte of a multi-byte UTF-8 character equals a tab or a
    // line end.
    for (const char c : printable(name)) {
        shown += c == '\n'   ? std::string("\\n")
                 : c == '\t' ? std::string("\\t")
                             : std::string(1, c);
    }
    return shown;
}

bool ends_with(const std::string& text, const std::string& end)
{
    // The size test comes first, or the subtraction would wrap round for a text shorter than
    // `end`.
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

} // namespace lessoncheck
