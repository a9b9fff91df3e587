// A small, strict JSON reader (RFC 8259), enough to read lessoncheck's own
// JSON reports back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace lessoncheck {

struct JsonValue {
    enum class Type { null, boolean, number, string, array, object };
    Type type = Type::null;
    bool boolean = false;
    double number = 0;
    std::string text;              // a string's, as UTF-8
    std::vector<JsonValue> items;  // an array's items, or an object's values
    std::vector<std::string> keys; // an object's keys, beside its values, in order

    // An object's value for `key`, or nullptr when it has none (or is not
    // an object).
    const JsonValue* find(const std::string& key) const;
};

// What is wrong with a text that is not JSON, and where: "line 3, column 7:
// a string that does not end".
class JsonError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// `text` as one JSON value: UTF-8 throughout, with nothing but whitespace
// after it. Strict: no comments, no commas before a closing bracket, no
// leading zeros, no control characters in a string, no lone surrogates,
// no key twice in one object, and at most 100 levels of nesting.
JsonValue read_json(const std::string& text);

} // namespace lessoncheck
