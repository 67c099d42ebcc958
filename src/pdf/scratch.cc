#include "pdf/scratch.h"

#include <cstdlib>

#include "text/error.h"
#include "text/messages.h"

namespace pdf {

Scratch::Scratch() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/gumsheet-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) fatal(msg::cant_write, pattern);
  path_ = pattern;
}

Scratch::~Scratch() {
  std::error_code ignored;
  if (!keep_) std::filesystem::remove_all(path_, ignored);
}

}  // namespace pdf
