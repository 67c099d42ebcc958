// Whether a PDF file is complete: its end (the cross-reference and the trailer that the last
// "startxref" points at) and its number of pages.
#pragma once

#include <string>
#include <string_view>

namespace pdf {

// The number of page objects in `pdf`, those in compressed object streams included.
long count_pages(std::string_view pdf);

// What makes `pdf` no complete PDF of `pages` pages (0: any number), "" when nothing does.
std::string pdf_fault(std::string_view pdf, long pages);

// The same of the PDF in the open file `descriptor`, read in blocks as the checks go, never held
// whole; what cannot be read counts as missing.
std::string pdf_file_fault(int descriptor, long pages);

}  // namespace pdf
