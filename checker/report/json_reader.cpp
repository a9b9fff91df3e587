/*
 * Turns a JSON text into a tree of JsonValue by recursive descent, in one pass and without a
 * separate token stage. read_json makes a Reader for the one call; document() reads the outermost
 * value, and read_value chooses by the first character which method reads on, with objects and
 * arrays calling it again for what they hold. The methods share one cursor into the text, and
 * fail() turns its position into the line and column of the JsonError that ends the reading. No
 * partial tree is returned: a caller gets the whole value or the exception.
 */
#include "json_reader.hpp"

#include "text.hpp"

#include <cstdlib>
#include <cstring>

namespace lessoncheck {

namespace {

// Bounds the recursion of read_value, and so the stack that a deeply nested text can use.
constexpr int kMostDepth = 100;

// Keeps a reference to the text, not a copy, so the text must outlive the Reader. Each reading
// method starts with at_ on the first character of its item and leaves it just after the last.
class Reader {
  public:
    explicit Reader(const std::string& text) : text_(text) {}

    JsonValue document()
    {
        skip_whitespace();
        JsonValue value = read_value(0);
        skip_whitespace();
        if (at_ < text_.size()) {
            fail("more after the end of the value");
        }
        return value;
    }

  private:
    const std::string& text_;
    // A byte offset, never past text_.size(): it moves only over characters already seen to be
    // there. word() needs this, as compare() throws for a start beyond the end.
    std::size_t at_ = 0;

    [[noreturn]] void fail(const std::string& what) const
    {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
            }
            else if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) {
                ++column;
            }
        }
        throw JsonError("line " + std::to_string(line) + ", column " + std::to_string(column) +
                        ": " + what);
    }

    bool at_end() const
    {
        return at_ >= text_.size();
    }
    // Gives '\0' at the end, but the text may hold a real NUL byte too; callers use at_end() to
    // tell the two apart.
    char peek() const
    {
        return at_end() ? '\0' : text_[at_];
    }

    void skip_whitespace()
    {
        // strchr also finds the terminating '\0' of its list, so without the test for it a NUL
        // byte in the text would pass as whitespace.
        while (!at_end() && text_[at_] != '\0' && std::strchr(" \t\r\n", text_[at_]) != nullptr) {
            ++at_;
        }
    }

    void expect(char c, const char* what)
    {
        if (peek() != c || at_end()) {
            fail(std::string("expected ") + what);
        }
        ++at_;
    }

    JsonValue read_value(int depth)
    {
        // The outermost value has depth 0 and a scalar counts as a level: 100 nested arrays are
        // read if the innermost is empty, but a number inside it would be at depth 100 and fails.
        if (depth >= kMostDepth) {
            fail("nested more than " + std::to_string(kMostDepth) + " deep");
        }
        JsonValue value;
        const char c = peek();
        if (at_end()) {
            fail("the text ends where a value was expected");
        }
        if (c == '{') {
            read_object(value, depth);
        }
        else if (c == '[') {
            read_array(value, depth);
        }
        else if (c == '"') {
            value.type = JsonValue::Type::string;
            value.text = read_string();
        }
        else if (c == '-' || (c >= '0' && c <= '9')) {
            value.type = JsonValue::Type::number;
            value.number = read_number();
        }
        else if (word("true")) {
            value.type = JsonValue::Type::boolean;
            value.boolean = true;
        }
        else if (word("false")) {
            // boolean is already false by default, as type is already null for the word "null"
            // below.
            value.type = JsonValue::Type::boolean;
        }
        else if (!word("null")) {
            fail("expected a value");
        }
        return value;
    }

    // Moves the cursor only on a match. It does not look at what follows: in "nullx" it takes
    // "null", and the caller then fails on the x.
    bool word(const char* name)
    {
        const std::size_t size = std::strlen(name);
        if (text_.compare(at_, size, name) != 0) {
            return false;
        }
        at_ += size;
        return true;
    }

    void read_object(JsonValue& value, int depth)
    {
        value.type = JsonValue::Type::object;
        ++at_; // {
        skip_whitespace();
        if (peek() == '}' && !at_end()) {
            ++at_;
            return;
        }
        for (;;) {
            skip_whitespace();
            if (peek() != '"' || at_end()) {
                fail("expected a key in quotes");
            }
            // Remembered so that a repeated key is reported at its opening quote, not after its
            // end.
            const std::size_t key_at = at_;
            std::string key = read_string();
            for (const std::string& seen : value.keys) {
                if (seen == key) {
                    at_ = key_at;
                    fail("the key \"" + key + "\" a second time");
                }
            }
            skip_whitespace();
            expect(':', "a colon after the key");
            skip_whitespace();
            // The key and its value are appended together, so keys[i] belongs to items[i]; find()
            // relies on this.
            value.keys.push_back(std::move(key));
            value.items.push_back(read_value(depth + 1));
            skip_whitespace();
            // After a comma the loop demands another key, which is how {"a":1,} is refused.
            if (peek() == ',' && !at_end()) {
                ++at_;
                continue;
            }
            expect('}', "a comma or }");
            return;
        }
    }

    void read_array(JsonValue& value, int depth)
    {
        value.type = JsonValue::Type::array;
        ++at_; // [
        skip_whitespace();
        if (peek() == ']' && !at_end()) {
            ++at_;
            return;
        }
        for (;;) {
            skip_whitespace();
            // After a comma a value must follow, so in [1,] read_value meets the bracket and
            // fails.
            value.items.push_back(read_value(depth + 1));
            skip_whitespace();
            if (peek() == ',' && !at_end()) {
                ++at_;
                continue;
            }
            expect(']', "a comma or ]");
            return;
        }
    }

    // Checks the JSON grammar by hand first, because strtod alone would also take forms such as
    // "0x10", "inf" or "+1".
    double read_number()
    {
        const std::size_t start = at_;
        // Steps over a run of digits and returns how many there were; 0 means that a required
        // digit is absent.
        auto digits = [this]() {
            const std::size_t from = at_;
            while (!at_end() && text_[at_] >= '0' && text_[at_] <= '9') {
                ++at_;
            }
            return at_ - from;
        };
        if (peek() == '-') {
            ++at_;
        }
        if (peek() == '0' && !at_end()) {
            ++at_;
            if (peek() >= '0' && peek() <= '9' && !at_end()) {
                fail("a number with a leading zero");
            }
        }
        else if (digits() == 0) {
            fail("a number without digits");
        }
        if (peek() == '.' && !at_end()) {
            ++at_;
            if (digits() == 0) {
                fail("no digits after a decimal point");
            }
        }
        if ((peek() == 'e' || peek() == 'E') && !at_end()) {
            ++at_;
            if ((peek() == '+' || peek() == '-') && !at_end()) {
                ++at_;
            }
            if (digits() == 0) {
                fail("no digits in an exponent");
            }
        }
        // strtod reads the C locale's numbers, as JSON writes them.
        const std::string number = text_.substr(start, at_ - start);
        return std::strtod(number.c_str(), nullptr);
    }

    // Reads exactly four digits, most significant first: "00e9" gives 0xE9. At the end of the text
    // peek() gives '\0', which is no digit, so a short escape fails too.
    unsigned hex4()
    {
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = peek();
            unsigned digit = 0;
            if (c >= '0' && c <= '9') {
                digit = static_cast<unsigned>(c - '0');
            }
            else if (c >= 'a' && c <= 'f') {
                digit = static_cast<unsigned>(c - 'a' + 10);
            }
            else if (c >= 'A' && c <= 'F') {
                digit = static_cast<unsigned>(c - 'A' + 10);
            }
            else {
                fail("\\u without four hexadecimal digits");
            }
            code = code * 16 + digit;
            ++at_;
        }
        return code;
    }

    // Encodes in one to four bytes by the size of the code: 0xE9 becomes C3 A9. read_string passes
    // no lone surrogate and nothing above 0x10FFFF.
    static void append_utf8(std::string& out, unsigned code)
    {
        if (code < 0x80) {
            out += static_cast<char>(code);
        }
        else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // Expects the cursor on the opening quote, which both callers have checked.
    std::string read_string()
    {
        ++at_; // "
        std::string out;
        for (;;) {
            if (at_end()) {
                fail("a string that does not end");
            }
            const auto c = static_cast<unsigned char>(text_[at_]);
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c < 0x20) {
                fail("a control character inside a string");
            }
            if (c >= 0x80) {
                // Takes a whole character at a time; the cursor still stands on the offending byte
                // if this fails.
                const std::size_t size = utf8_at(text_, at_).size;
                if (size == 0) {
                    fail("a byte that is not UTF-8");
                }
                out.append(text_, at_, size);
                at_ += size;
                continue;
            }
            ++at_;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            const char escape = peek();
            // The two lists run in parallel: the place of a letter in the first is the place of
            // its character in the second, so n gives a line feed.
            const char* const from = "\"\\/bfnrt";
            const char* const to = "\"\\/\b\f\n\r\t";
            const char* found = at_end() ? nullptr : std::strchr(from, escape);
            // As in skip_whitespace, strchr would match a NUL byte against the end of the list.
            if (found != nullptr && escape != '\0') {
                out += to[found - from];
                ++at_;
                continue;
            }
            if (escape != 'u' || at_end()) {
                fail("an unknown escape in a string");
            }
            ++at_;
            unsigned code = hex4();
            if (code >= 0xDC00 && code <= 0xDFFF) {
                fail("a low surrogate without a high one before it");
            }
            if (code >= 0xD800 && code <= 0xDBFF) {
                if (!word("\\u")) {
                    fail("a high surrogate without a low one after it");
                }
                const unsigned low = hex4();
                if (low < 0xDC00 || low > 0xDFFF) {
                    fail("a high surrogate without a low one after it");
                }
                // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 =
                // 0x1F600. The highest pair, DBFF and DFFF, gives 0x10FFFF.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            append_utf8(out, code);
        }
    }
};

} // namespace

// The pointer leads into this value's own items, so it holds only while the value lives and items
// is not changed. A key whose value is null still gives a pointer, to a value of type null.
const JsonValue* JsonValue::find(const std::string& key) const
{
    if (type != Type::object) {
        return nullptr;
    }
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key) {
            return &items[i];
        }
    }
    return nullptr;
}

// The temporary Reader lasts until the end of this statement, so its reference to text is not used
// after the call.
JsonValue read_json(const std::string& text)
{
    return Reader(text).document();
}

} // namespace lessoncheck
