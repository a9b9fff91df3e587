#include "merge.hpp"

#include "class_summary.hpp"
#include "json_reader.hpp"
#include "reports.hpp"

#include <cmath>

namespace lessoncheck {

namespace {

using Type = JsonValue::Type;

// The member `key` of `object`, of type `type`; else a MergeError that
// names `part`.
const JsonValue& member(const JsonValue& object, const std::string& key, Type type,
                        const std::string& part)
{
    const JsonValue* value = object.find(key);
    if (value == nullptr || value->type != type) {
        throw MergeError(part + ": it is not a JSON report of this lessoncheck's (--json): no \"" +
                         key + "\" of its kind");
    }
    return *value;
}

std::vector<std::string> strings(const JsonValue& list, const std::string& key,
                                 const std::string& part)
{
    std::vector<std::string> found;
    for (const JsonValue& item : member(list, key, Type::array, part).items) {
        if (item.type != Type::string) {
            throw MergeError(part + ": \"" + key + "\" holds something but text");
        }
        found.push_back(item.text);
    }
    return found;
}

int whole(const JsonValue& object, const std::string& key, const std::string& part)
{
    const double number = member(object, key, Type::number, part).number;
    if (number != std::floor(number) || number < 0 || number > 1e9) {
        throw MergeError(part + ": \"" + key + "\" is not a whole number");
    }
    return static_cast<int>(number);
}

// The text of the part's submissions, as its JSON writes them: between
// its head and what ends their list (no string holds a raw line end).
std::string submissions_text(const std::string& text, const std::string& part)
{
    const std::string start = "\"submissions\": [";
    const std::size_t from = text.find(start);
    const std::size_t to = text.rfind(kJsonSubmissionsEnd + "\"common_mistakes\": ");
    if (from == std::string::npos || to == std::string::npos || to < from) {
        throw MergeError(part + ": it is not laid out as lessoncheck's --json writes it");
    }
    return text.substr(from + start.size(), to - from - start.size());
}

} // namespace

Merged merge_parts(const std::vector<std::string>& texts, const std::vector<std::string>& names)
{
    Merged merged;
    JsonHead head;
    std::string submissions;
    std::vector<OwnMistakes> each;
    std::vector<CsvRow> rows;
    for (std::size_t p = 0; p < texts.size(); ++p) {
        const std::string& part = names[p];
        JsonValue document;
        try {
            document = read_json(texts[p]);
        }
        catch (const JsonError& error) {
            throw MergeError(part + ": it is not JSON: " + error.what());
        }
        if (document.type != Type::object) {
            throw MergeError(part + ": it is not a JSON report of lessoncheck's (--json)");
        }
        const JsonHead its{member(document, "program", Type::string, part).text,
                           member(document, "level", Type::string, part).text,
                           member(document, "version", Type::string, part).text,
                           member(document, "date", Type::string, part).text,
                           member(document, "sandbox", Type::string, part).text,
                           member(document, "terminal", Type::string, part).text,
                           strings(document, "cases", part)};
        if (p == 0) {
            head = its;
        }
        const std::pair<const char*, bool> same[] = {
            {"program", its.program == head.program},
            {"level", its.level == head.level},
            {"lessoncheck version", its.version == head.version},
            {"cases", its.cases == head.cases},
        };
        for (const auto& [what, alike] : same) {
            if (!alike) {
                throw MergeError(part + ": its " + what + " is not that of " + names[0] +
                                 ": the parts of one class are checked alike");
            }
        }
        const JsonValue& listed = member(document, "submissions", Type::array, part);
        const JsonValue& added = member(member(document, "common_mistakes", Type::object, part),
                                        "by_submission", Type::array, part);
        if (added.items.size() != listed.items.size()) {
            throw MergeError(part + ": its common mistakes are not one for each submission");
        }
        for (std::size_t s = 0; s < listed.items.size(); ++s) {
            const JsonValue& entry = listed.items[s];
            if (entry.type != Type::object || added.items[s].type != Type::object) {
                throw MergeError(part + ": a submission is not an object");
            }
            CsvRow row{member(entry, "submission", Type::string, part).text,
                       member(entry, "status", Type::string, part).text,
                       whole(entry, "score", part),
                       whole(entry, "max_score", part),
                       {}};
            const JsonValue& cases = member(entry, "cases", Type::array, part);
            for (std::size_t c = 0; c < head.cases.size(); ++c) {
                row.cells.push_back(c < cases.items.size()
                                        ? member(cases.items[c], "kind", Type::string, part).text
                                        : row.status);
            }
            merged.passed += row.status == "passed" ? 1U : 0U;
            rows.push_back(std::move(row));
            OwnMistakes own{{}, strings(added.items[s], "kinds", part)};
            for (const JsonValue& told : member(added.items[s], "hints", Type::array, part).items) {
                own.hints.push_back({member(told, "key", Type::string, part).text,
                                     member(told, "hint", Type::string, part).text});
            }
            each.push_back(std::move(own));
        }
        const std::string its_submissions = submissions_text(texts[p], part);
        if (!submissions.empty() && !its_submissions.empty()) {
            submissions += ", ";
        }
        submissions += its_submissions;
    }
    merged.submissions = rows.size();
    merged.csv = csv_header(head.cases);
    for (const CsvRow& row : rows) {
        merged.csv += csv_row(row);
    }
    merged.json = json_head(head) + submissions + kJsonSubmissionsEnd +
                  common_mistakes_json(common_mistakes_of(each), each) + "}\n";
    return merged;
}

} // namespace lessoncheck
