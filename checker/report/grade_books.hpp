// The class's results where teachers keep grades and CI shows tests:
// Gradescope's results.json, JUnit XML (GitLab's test reports, Jenkins),
// GitHub-flavoured Markdown (a job summary, a merge request, a forum post),
// and a plain-text report of each submission for a teacher to hand back.
// Each shows what the learner sees: a hidden case by its name, kind and
// points alone.
#pragma once

#include "results.hpp"

#include <string>
#include <vector>

namespace lessoncheck {

// Gradescope's results.json for the one submission of `checked`: its score,
// the time its cases took, a summary (for one that did not compile, the
// compiler's messages), and a test per case, worth the case's points, with
// the learner's report of it; a hidden case's visibility is
// checked.gradescope_hidden.
std::string gradescope_results(const Class& checked);

// JUnit XML: a testsuite per submission, named by its short name; a
// testcase per case, and a <failure> for one that failed, whose type is its
// kind and whose body is the learner's report of it; a submission that did
// not compile or could not start, one testcase with an <error>.
std::string junit_report(const Class& checked);

// The class table (a column per case, or for many cases one column of the
// cases that failed) and, for each submission, what failed: the kind, the
// hint and the first difference.
std::string markdown_report(const Class& checked);

// The learner's report of one submission, to hand back: text_report
// without colour and with hidden cases hidden.
std::string feedback_report(const Submission& submission, bool every_failure);

// The file name of the feedback report of each of `given`: its short name
// (short_names) made safe and ending in ".txt"; two that would be the same
// (letters' case aside) are numbered "-2", "-3".
std::vector<std::string> feedback_file_names(const std::vector<std::string>& given);

#if defined(_WIN32)
constexpr bool kWindowsFileNames = true;
#else
constexpr bool kWindowsFileNames = false;
#endif

// `name` as one part of a path: every "/" (for Windows also \ < > : " | ? *),
// control character and byte that is not UTF-8 as "_", at most 200 bytes;
// for Windows a device's name (CON, NUL, COM1, ...) gets a "_" first.
std::string safe_file_name(const std::string& name, bool for_windows = kWindowsFileNames);

// Text for XML, made printable first: &, <, >, " and ' as entities, and
// the two characters that XML 1.0 cannot hold although they are UTF-8
// (U+FFFE, U+FFFF) as the text \uFFFE, \uFFFF. In an attribute, a line end
// and a tab as character references, which a reader keeps.
std::string xml_text(const std::string& text, bool attribute = false);

// Text for a line of Markdown, made printable first: each character that
// Markdown would take as markup (\ ` * _ [ ] < > | ~ & $ #) escaped with a
// backslash, and a line end as a space.
std::string markdown_text(const std::string& text);

// `text` as a fenced code block, its fence longer than any run of
// backticks in it.
std::string markdown_code_block(const std::string& text);

} // namespace lessoncheck
