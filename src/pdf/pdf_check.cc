#include "pdf/pdf_check.h"

#include <zlib.h>

#include <cstring>

#include "text/text.h"

namespace pdf {
namespace {

bool is_pdf_space(char c) {
  return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// A byte that ends a name: white space or a delimiter.
bool ends_name(char c) {
  return is_pdf_space(c) || std::strchr("()<>[]{}/%", c) != nullptr;
}

// "/Type /Page" dictionaries in `text` (not "/Type /Pages").
long count_page_dictionaries(std::string_view text) {
  long pages = 0;
  for (size_t at = text.find("/Type"); at != std::string_view::npos; at = text.find("/Type", at)) {
    at += 5;
    size_t name = at;
    while (name < text.size() && is_pdf_space(text[name])) ++name;
    if (text.substr(name, 5) == "/Page" && (name + 5 == text.size() || ends_name(text[name + 5]))) {
      ++pages;
    }
  }
  return pages;
}

// The inflated bytes of a Flate stream; "" when they cannot be inflated.
std::string inflate(std::string_view data) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return "";
  std::string out;
  char buffer[65536];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    status = ::inflate(&stream, Z_NO_FLUSH);
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  return status == Z_STREAM_END ? out : "";
}

// The direct number after `key` in `dictionary`, or -1.
long long number_after(std::string_view dictionary, std::string_view key) {
  size_t at = dictionary.find(key);
  if (at == std::string_view::npos) return -1;
  IntScan scan = scan_int(dictionary.substr(at + key.size()));
  return scan.result == ScanResult::number ? scan.value : -1;
}

}  // namespace

long count_pages(std::string_view pdf) {
  long pages = 0;
  size_t from = 0;  // where the text outside streams goes on
  for (size_t keyword; (keyword = pdf.find("stream", from)) != std::string_view::npos;) {
    // The dictionary of the stream's object, the bytes of the stream after its line end.
    size_t object = pdf.rfind(" obj", keyword);
    std::string_view dictionary = object == std::string_view::npos || object < from
                                      ? std::string_view()
                                      : pdf.substr(object, keyword - object);
    pages += count_page_dictionaries(pdf.substr(from, keyword - from));
    size_t data = keyword + 6;
    data += pdf.substr(data, 2) == "\r\n" ? 2 : pdf.substr(data, 1) == "\n" ? 1 : 0;
    size_t end = pdf.find("endstream", data);
    if (end == std::string_view::npos) return pages;
    long long length = number_after(dictionary, "/Length");
    if (length >= 0 && static_cast<size_t>(length) <= end - data) {
      // The length given, where only a line end stands between it and "endstream".
      std::string_view gap = pdf.substr(data + length, end - data - length);
      if (gap.find_first_not_of(" \r\n") == std::string_view::npos) end = data + length;
    }
    if (dictionary.find("/ObjStm") != std::string_view::npos) {
      pages += count_page_dictionaries(inflate(pdf.substr(data, end - data)));
    }
    from = pdf.find("endstream", end) + 9;
  }
  return pages + count_page_dictionaries(pdf.substr(from));
}

std::string pdf_fault(std::string_view pdf, long pages) {
  if (!pdf.starts_with("%PDF-")) return "no PDF header";
  size_t last = pdf.find_last_not_of(" \r\n\t\f");
  if (last == std::string_view::npos || last < 4 || pdf.substr(last - 4, 5) != "%%EOF") {
    return "no end-of-file mark";
  }
  size_t startxref = pdf.rfind("startxref");
  long long offset =
      startxref == std::string_view::npos ? -1 : number_after(pdf.substr(startxref), "startxref");
  if (offset <= 0 || static_cast<size_t>(offset) >= startxref) return "no cross-reference";
  std::string_view xref = pdf.substr(static_cast<size_t>(offset), startxref - offset);
  bool table = xref.starts_with("xref") && xref.find("trailer") != std::string_view::npos;
  bool stream = is_digit(xref[0]) && xref.find("/XRef") != std::string_view::npos;
  if (!(table || stream) || xref.find("/Root") == std::string_view::npos) {
    return "no cross-reference";
  }
  long found = count_pages(pdf);
  if (pages > 0 && found != pages) {
    return std::to_string(found) + " of " + std::to_string(pages) + " pages";
  }
  return "";
}

}  // namespace pdf
