// What record types at the model when its own standard input is a file or
// a pipe: that input read whole, and cut into the keys of each wait.
#pragma once

#include <string>
#include <vector>

namespace lessoncheck {

// What is typed at the model for `input` (record's standard input, whole),
// one item each time it waits: each line and its Enter; a Ctrl-D byte
// (\x04) as Ctrl-D; text that a Ctrl-D byte or the end of the input
// follows as that text and Ctrl-D, which hands it over, then a second
// Ctrl-D, which ends the input (the case form «2»«^D»). "\r\n" is a line end.
std::vector<std::string> keys_of_input(const std::string& input);

// Standard input whole; throws, with the cause, when it cannot be read.
std::string whole_standard_input();

} // namespace lessoncheck
