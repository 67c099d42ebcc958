// Where the program itself lies, for the files installed around it.
#pragma once

#include <filesystem>

// The folder of the program's real executable, links resolved (so that a moved prefix finds its
// own files); empty when the executable is not known.
std::filesystem::path program_folder();
