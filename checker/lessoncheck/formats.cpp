#include "formats.hpp"

namespace lessoncheck {

std::string csv_field(const std::string& text)
{
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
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
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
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
