// What becomes of a process that a program leaves behind outside its
// process group (a daemon: a new session, then a double fork): on Linux it
// is handed to this process instead of to the system's first process, and
// ended here. Part of the POSIX side of the runner, not of its interface.
#pragma once

namespace runner {

// Makes this process the one that its programs' orphans are handed to (on
// Linux a "child subreaper"; elsewhere nothing). Called before each start;
// it takes effect once.
void adopt_orphans();

// Ends and reaps every child of this process that is not a program being
// run now: the orphans of programs that have ended. Called once a run has
// ended and been reaped.
void end_orphans();

} // namespace runner
