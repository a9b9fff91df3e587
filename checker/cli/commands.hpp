// lessoncheck's commands, each in a file of its own; main picks one.
#pragma once

extern const char* const kUsage;

int check_command(int argc, char* argv[]);
int record_command(int argc, char* argv[]);
int merge_command(int argc, char* argv[]);
int selftest_command(int argc, char* argv[]);
int variants_command(int argc, char* argv[]);
