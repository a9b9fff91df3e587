// Text made safe for each kind of report file.
#pragma once

#include <string>

namespace lessoncheck {

// One CSV field: quoted, its quotes doubled, when it holds a comma, a
// quote, a carriage return or a line end.
std::string csv_field(const std::string& text);

// Text for an HTML page: &, <, > and " as entities.
std::string html_text(const std::string& text);

// A JSON string, quotes included: quotes, backslashes and control
// characters escaped.
std::string json_text(const std::string& text);

} // namespace lessoncheck
