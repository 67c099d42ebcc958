#include "pdf/overflow.h"

namespace pdf {

std::string_view overflow_measure_line() {
  // The text is set once, into \@tempboxa, and handed on unboxed, so that the page is the same.
  return "\\makeatletter\\let\\gumsheet@picbox\\@imakepicbox"
         "\\long\\def\\@imakepicbox(#1,#2)[#3]#4{\\setbox\\@tempboxa\\hbox{#4}"
         "\\setbox\\tw@\\hbox{\\unhcopy\\@tempboxa\\unskip}"
         "\\@defaultunitsset\\@tempdimc{#1}\\unitlength"
         "\\ifdim\\wd\\tw@>\\@tempdimc\\wlog{gumsheet-wide \\number\\inputlineno\\space"
         "\\number\\@tempdimc\\space\\number\\wd\\tw@}\\fi"
         "\\gumsheet@picbox(#1,#2)[#3]{\\unhbox\\@tempboxa}}\\makeatother";
}

}  // namespace pdf
