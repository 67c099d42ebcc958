// Joining the PDF files of a run's groups of pieces into one: the work of the program
// gumsheet-join, which the run starts under the same sandbox as the TeX tools. It takes in each
// file's pages as soon as the run says that file is complete, while other pieces are still being
// typeset: once the last group is done, only the writing is left.
#pragma once

#include <string>
#include <vector>

namespace pdf {

// Reads the numbers of completed files (indexes into `files`, each an uint32_t) from `ready`
// until the other end is closed, takes in the pages of each file as soon as it and all before it
// are complete, then writes them all, in the order of `files`, to `out`: object streams generated,
// the file identifier made from the contents, the same bytes whatever order the files came in.
// Returns the exit status for the child: 0 when `out` is written; 1, with the reason on standard
// error, when a file could not be read or written, or was never said to be complete.
int join_pdf_files(int ready, const std::vector<std::string>& files, const std::string& out);

}  // namespace pdf
