// Runs the real program as a process in a prepared folder.
#pragma once

#include "temp_folder.h"

#include <map>
#include <string>
#include <vector>

struct run_result {
    int exit_status = -1;     // exit code, or -1 when ended by a signal
    int signal = 0;           // the signal that ended it, if any
    std::string out;          // standard output (the probe's reports)
    std::string err;          // standard error
};

void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);

// Runs the program with its working directory at dir, the probe module
// loaded, the extra environment variables given (an empty value unsets
// the variable) and the arguments given; kills it after timeout_seconds.
run_result run_program(const std::string& dir, const std::map<std::string, std::string>& env = {},
                       int timeout_seconds = 60, const std::vector<std::string>& args = {});

// A fresh folder laid out as the program needs it: the description, the
// theme, the presets of limits, and the example calculation site.noisecalc.
std::string program_folder();

// What a shell command writes on standard output.
std::string output_of(const std::string& command);

// Lines of a text, without empty ones.
int count_lines(const std::string& text);
