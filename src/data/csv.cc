#include "data/csv.h"

#include <algorithm>
#include <array>
#include <limits>

#include "data/messages.h"
#include "data/reader.h"
#include "latex/label_record.h"
#include "text/encoding.h"
#include "text/error.h"
#include "text/text.h"

namespace {

// A label line must fit a LabelRecord slot with room to spare, as a data line does.
constexpr size_t max_line_bytes = DataReader::max_line_length;
constexpr size_t max_lines = LabelRecord::max_lines;

constexpr std::string_view delimiters = ",;\t";

bool is_break(char byte) {
  return byte == '\n' || byte == '\r';
}

bool is_blank(std::string_view text) {
  for (char byte : text) {
    if (!is_scan_space(byte)) return false;
  }
  return true;
}

using Field = CsvField;

// Splits the bytes into rows of fields, one pass, keeping the count of lines.
class RowReader {
 public:
  RowReader(std::string_view bytes, std::string_view file, char delimiter)
      : bytes_(bytes), file_(file), delimiter_(delimiter) {}

  // Reads the next row into fields[0, count), reusing the fields' storage, and sets `line` to
  // where the row began. False at the end of the bytes.
  bool next(std::vector<Field>& fields, size_t& count, long& line) {
    if (pos_ == bytes_.size()) return false;
    line = line_;
    count = 0;
    for (;;) {
      if (count == fields.size()) fields.emplace_back();
      read_field(fields[count++], line);
      if (pos_ == bytes_.size()) return true;
      if (bytes_[pos_] != delimiter_) {
        skip_break();
        return true;
      }
      ++pos_;
    }
  }

 private:
  // Passes a LF, a CR LF or a lone CR.
  void skip_break() {
    if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
    ++pos_;
    ++line_;
  }

  // Reads one field, up to the delimiter, a line break outside quotes or the end of the bytes.
  void read_field(Field& field, long row_line) {
    field.text.clear();
    field.line = line_;
    if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
      ++pos_;
      for (;;) {
        if (pos_ == bytes_.size()) fatal(msg::csv_quote_open, file_line(file_, row_line));
        char byte = bytes_[pos_];
        if (byte == '"') {
          if (pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '"') {
            field.text.push_back('"');
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        if (is_break(byte)) {
          skip_break();
          field.text.push_back('\n');
          continue;
        }
        size_t end = pos_ + 1;
        while (end < bytes_.size() && bytes_[end] != '"' && !is_break(bytes_[end])) ++end;
        field.text.append(bytes_.substr(pos_, end - pos_));
        pos_ = end;
      }
    }
    // An unquoted field, or whatever follows the closing quote: text, quotes included.
    size_t end = pos_;
    while (end < bytes_.size() && bytes_[end] != delimiter_ && !is_break(bytes_[end])) ++end;
    field.text.append(bytes_.substr(pos_, end - pos_));
    pos_ = end;
  }

  std::string_view bytes_;
  std::string_view file_;
  char delimiter_;
  size_t pos_ = 0;
  long line_ = 1;
};

// A header name or a name asked for, trimmed, in UTF-8: a Shift_JIS header (Japanese Excel)
// matches the names typed on a UTF-8 terminal. A text that is neither stays as it is.
std::string name_text(std::string_view text) {
  text = trim(text, scan_spaces);
  if (utf8_error(text) == std::string_view::npos) return std::string(text);
  std::u32string codes;
  if (!decode_line(text, Encoding::shift_jis, codes).ok) return std::string(text);
  std::string utf8;
  for (char32_t code : codes) append_utf8(utf8, code);
  return utf8;
}

// The header's names, for the message of an unknown column.
std::string joined(const std::vector<std::string>& names) {
  if (names.empty()) return "none";
  std::string text;
  for (const std::string& name : names) {
    if (!text.empty()) text.append(", ");
    text.append(name);
  }
  return text;
}

// Adds the lines of `field` to `record`, leaving out blank ones.
void add_field(const Field& field, std::string_view file, CsvRecord& record) {
  std::string_view text = field.text;
  long line = field.line;
  for (;;) {
    size_t end = text.find('\n');
    std::string_view piece = text.substr(0, end);
    if (!is_blank(piece)) {
      if (piece.size() > max_line_bytes) fatal(msg::label_line_too_long, file_line(file, line));
      if (record.lines.size() == max_lines) {
        fatal(msg::label_lines_too_many, file_line(file, record.line));
      }
      record.lines.emplace_back(piece);
    }
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
    ++line;
  }
}

}  // namespace

char parse_csv_delimiter(std::string_view value) {
  if (value == ",") return ',';
  if (value == ";") return ';';
  if (value == "tab" || value == "\t") return '\t';
  fatal(msg::csv_bad_delimiter, value);
}

CsvColumns parse_csv_columns(std::string_view list) {
  std::vector<std::string_view> items;
  for (std::string_view rest = list;;) {
    size_t end = rest.find(',');
    std::string_view item = trim(rest.substr(0, end), scan_spaces);
    if (item.empty()) fatal(msg::csv_bad_column_list, list);
    items.push_back(item);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  CsvColumns columns;
  char first = items.front().front();
  if (!is_digit(first) && first != '+' && first != '-') {
    columns.names.assign(items.begin(), items.end());
    return columns;
  }
  for (std::string_view item : items) {
    long number = 0;
    for (char byte : item) {
      if (!is_digit(byte)) fatal(msg::csv_bad_column_number, item);
      // Far beyond any row: such a column is always empty.
      if (number < std::numeric_limits<long>::max() / 10 - 1) number = number * 10 + (byte - '0');
    }
    if (number == 0) fatal(msg::csv_bad_column_number, item);
    columns.numbers.push_back(number);
  }
  return columns;
}

char detect_csv_delimiter(std::string_view bytes) {
  std::array<long, delimiters.size()> counts{};
  bool field_start = true;
  size_t pos = 0;
  while (pos < bytes.size() && !is_break(bytes[pos])) {
    char byte = bytes[pos++];
    if (byte == '"' && field_start) {
      // A quoted field: its delimiters and line breaks are text.
      while (pos < bytes.size()) {
        if (bytes[pos++] != '"') continue;
        if (pos == bytes.size() || bytes[pos] != '"') break;
        ++pos;
      }
      field_start = false;
      continue;
    }
    size_t which = delimiters.find(byte);
    field_start = which != std::string_view::npos;
    if (field_start) ++counts[which];
  }
  size_t best = 0;
  for (size_t i = 1; i < counts.size(); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return delimiters[best];
}

std::vector<CsvRecord> read_csv(std::string_view bytes, std::string_view file,
                                const CsvOptions& options) {
  char delimiter = options.delimiter != 0 ? options.delimiter : detect_csv_delimiter(bytes);
  RowReader reader(bytes, file, delimiter);
  std::vector<Field> fields;
  size_t count = 0;
  long line = 1;

  // The fields taken from each row, by index; none: all of them.
  std::vector<size_t> chosen;
  const CsvColumns& columns = options.columns;
  if (!columns.names.empty()) {
    if (!reader.next(fields, count, line)) count = 0;
    std::vector<std::string> header;
    for (size_t i = 0; i < count; ++i) header.push_back(name_text(fields[i].text));
    for (const std::string& name : columns.names) {
      chosen.push_back(find_csv_column(header, name, file, line));
    }
  } else if (options.header) {
    reader.next(fields, count, line);
  }
  for (long number : columns.numbers) chosen.push_back(static_cast<size_t>(number - 1));

  std::vector<CsvRecord> records;
  while (reader.next(fields, count, line)) {
    bool blank = true;
    for (size_t i = 0; i < count && blank; ++i) blank = is_blank(fields[i].text);
    if (blank) continue;
    CsvRecord& record = records.emplace_back();
    record.line = line;
    if (chosen.empty()) {
      for (size_t i = 0; i < count; ++i) add_field(fields[i], file, record);
    } else {
      for (size_t index : chosen) {
        if (index < count) add_field(fields[index], file, record);
      }
    }
  }
  return records;
}

CsvTable read_csv_table(std::string_view bytes, std::string_view file, char delimiter) {
  RowReader reader(bytes, file, delimiter != 0 ? delimiter : detect_csv_delimiter(bytes));
  CsvTable table;
  std::vector<Field> fields;
  size_t count = 0;
  long line = 1;
  if (reader.next(fields, count, line)) {
    table.header_line = line;
    for (size_t i = 0; i < count; ++i) table.names.push_back(name_text(fields[i].text));
  }
  while (reader.next(fields, count, line)) {
    bool blank = true;
    for (size_t i = 0; i < count && blank; ++i) blank = is_blank(fields[i].text);
    if (blank) continue;
    table.rows.push_back(CsvTable::Row{line, {fields.begin(), fields.begin() + count}});
  }
  return table;
}

size_t find_csv_column(const std::vector<std::string>& names, std::string_view wanted,
                       std::string_view file, long header_line) {
  std::string name = name_text(wanted);
  auto found = std::find(names.begin(), names.end(), name);
  if (found == names.end()) {
    name.append(" in ").append(file_line(file, header_line));
    name.append(" (columns: ").append(joined(names)).append(")");
    fatal(msg::csv_unknown_column, name);
  }
  return static_cast<size_t>(found - names.begin());
}
