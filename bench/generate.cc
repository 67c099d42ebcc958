// Writes large label data files for the benchmark: the same file for the same arguments.
//
//   gumsheet_bench_gen KIND RECORDS FILE
//
// KIND is one of
//   addresses  records of 3 lines (name, street, city), plain headers
//   tall       records of 10 lines
//   fills      records of 3 lines; now and then a fill header or a numbered header
//   mixed      every shape the reader knows: comments, blank lines, tabs, CR LF, long lines,
//              numbered and fill headers, records of 0 to 10 lines, Shift_JIS bytes, a final Ctrl-Z
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// A small deterministic generator (splitmix64), so that every run gets the same file.
class Random {
 public:
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A number in 0 .. bound - 1.
  int below(int bound) { return static_cast<int>(next() % static_cast<uint64_t>(bound)); }
  template <size_t N>
  const char* pick(const char* const (&items)[N]) {
    return items[below(static_cast<int>(N))];
  }

 private:
  uint64_t state_ = 1;
};

constexpr const char* given_names[] = {"Hanako", "Taro",  "Yuki",   "Akira", "Emma",
                                       "Lucas",  "Sofia", "Kenji",  "Mei",   "Oliver",
                                       "花子",   "太郎",  "由紀子", "健二",  "美咲"};
constexpr const char* family_names[] = {"Yamada", "Suzuki", "Tanaka", "Sato", "Martin",
                                        "Müller", "Rossi",  "Smith",  "山田", "鈴木",
                                        "田中",   "佐藤",   "高橋",   "渡辺"};
constexpr const char* streets[] = {"Sakura-cho", "Rue des Lilas", "Hauptstraße", "Elm Street",
                                   "桜町",       "本町",          "中央通り",    "Via Roma"};
constexpr const char* cities[] = {"Tokyo",  "Osaka",         "Kyoto",       "Paris", "Berlin",
                                  "London", "東京都 渋谷区", "大阪市 北区", "札幌市"};
constexpr const char* companies[] = {"Gumsheet Labels K.K.", "株式会社 山田商事", "Acme GmbH",
                                     "Northwind Traders", "有限会社 鈴木製作所"};

class Writer {
 public:
  explicit Writer(std::FILE* file) : file_(file) {}
  void line(const std::string& text, std::string_view end = "\n") {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fwrite(end.data(), 1, end.size(), file_);
  }
  void raw(std::string_view bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_); }

 private:
  std::FILE* file_;
};

std::string name_line(Random& random) {
  std::string text = random.pick(family_names);
  text += ' ';
  text += random.pick(given_names);
  if (random.below(3) == 0) text += " 様";
  return text;
}

std::string street_line(Random& random) {
  return std::to_string(1 + random.below(9)) + "-" + std::to_string(1 + random.below(30)) + "-" +
         std::to_string(1 + random.below(20)) + " " + random.pick(streets);
}

std::string city_line(Random& random) {
  char code[16];
  std::snprintf(code, sizeof code, "%03d-%04d", random.below(1000), random.below(10000));
  return std::string(random.pick(cities)) + " " + code;
}

void address(Writer& out, Random& random) {
  out.line(name_line(random));
  out.line(street_line(random));
  out.line(city_line(random));
}

void tall(Writer& out, Random& random) {
  out.line(name_line(random));
  out.line(random.pick(companies));
  out.line("Dept. " + std::to_string(100 + random.below(900)));
  out.line(street_line(random));
  out.line("Building " + std::to_string(1 + random.below(12)) + ", room " +
           std::to_string(100 + random.below(900)));
  out.line(city_line(random));
  out.line(random.below(2) == 0 ? "Japan" : "日本");
  out.line("Tel. 03-" + std::to_string(1000 + random.below(9000)) + "-" +
           std::to_string(1000 + random.below(9000)));
  out.line("mail" + std::to_string(random.below(100000)) + "@example.com");
  out.line("% and 100% sure: #" + std::to_string(random.below(100)));
}

// One header line of any form the data format knows.
std::string any_header(Random& random) {
  switch (random.below(12)) {
    case 0:
      return "##";
    case 1:
      return "## 5";
    // Positions that every sheet type of the check has (the smallest holds 3 labels).
    case 2:
    case 3:
      return "#" + std::to_string(1 + random.below(3));
    case 4:
      return "#  " + std::to_string(1 + random.below(3)) + " and text";
    case 5:
      return "#+" + std::to_string(1 + random.below(3));
    case 6:
      return "#x12";
    case 7:
      return "# \t";
    default:
      return "#";
  }
}

// One text line of any shape; `pieces` counts the data lines it makes (a line longer than 254
// bytes makes two).
std::string any_text(Random& random, int& pieces) {
  pieces = 1;
  switch (random.below(16)) {
    case 0:
      return "";
    case 1:
      return "  \t ";
    case 2:
      return "\tIndented\twith tabs\t";
    case 3:
      return "  leading spaces " + name_line(random);
    case 4:
      pieces = 2;
      return std::string(254 + random.below(200), 'L') + " end";
    case 5:
      return std::string(253, 'x');
    case 6:
      return "\x82\xA0\x93\x8C\x8B\x9E \x83\x5C\x83\x74\x83\x67";  // Shift_JIS, a 0x5C second byte
    case 7:
      return "50% off & #1 \\relax {braces} $x$";
    case 8:
      return std::string("lone\rcarriage return");
    case 9:
      return std::string("before a zero byte\0after it", 27);
    case 10:
      pieces = 2;  // the line end comes as a blank line of its own
      return std::string(254, 'y');
    default:
      return random.below(2) == 0 ? street_line(random) : city_line(random);
  }
}

void mixed(Writer& out, Random& random) {
  out.line(any_header(random));
  int limit = random.below(12);  // 11: as many as fit
  int used = 0;
  while (used < 10 && used < limit) {
    if (random.below(8) == 0)
      out.line(random.below(2) == 0 ? "% comment" : "   \t% indented comment");
    int pieces = 0;
    std::string text = any_text(random, pieces);
    if (used + pieces > 10) break;
    out.line(text, random.below(4) == 0 ? "\r\n" : "\n");
    used += pieces;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s addresses|tall|fills|mixed RECORDS FILE\n", argv[0]);
    return 2;
  }
  std::string_view kind = argv[1];
  long records = std::strtol(argv[2], nullptr, 10);
  std::FILE* file = std::fopen(argv[3], "wb");
  if (file == nullptr) {
    std::perror(argv[3]);
    return 1;
  }
  Writer out(file);
  Random random;
  if (kind == "mixed") out.line("% data for the output check");
  for (long i = 0; i < records; ++i) {
    if (kind == "addresses") {
      out.line("#");
      address(out, random);
    } else if (kind == "tall") {
      out.line("#");
      tall(out, random);
    } else if (kind == "fills") {
      if (i % 40 == 39) {
        out.line("##");
      } else if (i % 97 == 0) {
        out.line("#" + std::to_string(1 + random.below(24)));
      } else {
        out.line("#");
      }
      address(out, random);
    } else if (kind == "mixed") {
      mixed(out, random);
    } else {
      std::fprintf(stderr, "unknown kind %s\n", argv[1]);
      return 2;
    }
  }
  // Ctrl-Z ends the data: nothing after it is read.
  if (kind == "mixed") out.raw("\x1A#\nnever read\n");
  if (std::fclose(file) != 0) {
    std::perror(argv[3]);
    return 1;
  }
  return 0;
}
