// The --check run: the form file's type lines checked, nothing converted.
#pragma once

#include <string>
#include <vector>

// Checks the type lines of `form_file` (those named in `types`, or all) and writes each finding
// as "FILE:LINE: TYPE: what" to standard output, after a line that names the printer
// calibration in use when there is one. Returns the exit status: 0 when nothing was found, 1
// otherwise.
int check_form(const std::string& form_file, const std::vector<std::string>& types,
               const std::string& calibration);

// What --check finds for `type` in `form_file`, each finding a line "WARNING: FILE:LINE: TYPE:
// what"; "" when nothing is found or the file cannot be checked.
std::string check_warnings(const std::string& form_file, const std::string& type);
