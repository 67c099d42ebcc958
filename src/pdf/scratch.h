// The private folder a typesetting run works in.
#pragma once

#include <filesystem>
#include <string>

namespace pdf {

// A private folder under $TMPDIR (or /tmp), removed with the object unless kept.
class Scratch {
 public:
  Scratch();
  ~Scratch();
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace pdf
