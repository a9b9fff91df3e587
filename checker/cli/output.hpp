// lessoncheck's own standard output: whether it takes colours, and whether
// what was written there reached it.
#pragma once

namespace lessoncheck {

// True when standard output is a terminal that takes colours.
bool wants_colour();

// False, once its cause is told, when the report could not be written to
// standard output (a full disk, a closed pipe).
bool output_written();

} // namespace lessoncheck
