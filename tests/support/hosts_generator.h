#pragma once
// Realistic hosts text for benchmarks: a comment header, blank lines and
// comments between entries, blanks and tabs as separators, CR LF and LF line
// breaks, trailing comments and aliases, and about one host name in ten
// repeating an earlier one in different letter case. The same seed always
// gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel::bench {

class HostsGenerator {
 public:
  explicit HostsGenerator(std::uint64_t seed = 0x5EEDu) : state_(seed | 1) {}

  std::string Generate(std::size_t lineCount) {
    std::string text;
    text.reserve(lineCount * 34);
    Produce(lineCount, text, [](std::string&) {});
    return text;
  }

  // The same bytes as Generate, handed to write(std::string_view) in pieces
  // of about a megabyte: a file larger than the writer's memory allows.
  template <class Write>
  void Stream(std::size_t lineCount, Write&& write) {
    constexpr std::size_t kPieceBytes = std::size_t{1} << 20;
    std::string piece;
    piece.reserve(kPieceBytes + 4096);
    Produce(lineCount, piece, [&write](std::string& text) {
      if (text.size() < kPieceBytes) return;
      write(std::string_view(text));
      text.clear();
    });
    if (!piece.empty()) write(std::string_view(piece));
  }

 private:
  // Appends the lines to `text`, calling afterLine(text) after each entry
  // line.
  template <class AfterLine>
  void Produce(std::size_t lineCount, std::string& text, AfterLine&& afterLine) {
    const char* header[] = {"# Generated hosts file for benchmarks",
                            "# Localhost and blocked advertising servers", "#", ""};
    std::size_t line = 0;
    for (const char* h : header) {
      if (line++ == lineCount) return;
      text += h;
      text += "\r\n";
    }
    for (; line < lineCount; ++line) {
      AppendLine(text);
      text += Below(10) < 7 ? "\r\n" : "\n";
      afterLine(text);
    }
  }

  std::uint64_t Next() {  // xorshift64*: fixed across compilers and libraries
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
  }
  std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }

  void AppendLine(std::string& text) {
    const std::size_t kind = Below(100);
    if (kind < 2) return;  // blank line
    if (kind < 5) {
      text += "# section ";
      text += std::to_string(Below(100000));
      return;
    }
    text += Address();
    text += Separator();
    text += HostName();
    const std::size_t tail = Below(100);
    if (tail < 10) {
      text += " # ad server";
    } else if (tail < 15) {
      text += Separator();
      text += HostName();
    }
  }

  const char* Address() {
    static const char* common[] = {"0.0.0.0", "0.0.0.0", "0.0.0.0", "127.0.0.1", "::1"};
    const std::size_t pick = Below(8);
    if (pick < 5) return common[pick];
    address_ = std::to_string(1 + Below(223)) + "." + std::to_string(Below(256)) + "." +
               std::to_string(Below(256)) + "." + std::to_string(1 + Below(254));
    return address_.c_str();
  }

  const char* Separator() {
    static const char* separators[] = {" ", " ", " ", " ", "\t", "  ", " \t", "\t\t"};
    return separators[Below(8)];
  }

  std::string HostName() {
    if (!recent_.empty() && Below(10) == 0) {  // a repeat, in mixed case
      std::string name = recent_[Below(recent_.size())];
      for (char& c : name)
        if (c >= 'a' && c <= 'z' && Below(3) == 0) c = static_cast<char>(c - 'a' + 'A');
      return name;
    }
    static const char* parts[] = {"ads", "track", "cdn", "metrics", "pixel", "stats", "beacon",
                                  "click", "banner", "serve", "tag", "count", "media", "data"};
    static const char* domains[] = {"example", "adnet", "tracker", "analytics", "promo",
                                    "marketing", "reporo", "sponsor"};
    static const char* tlds[] = {".com", ".net", ".org", ".io", ".co.uk", ".de"};
    std::string name = parts[Below(14)];
    name += std::to_string(Below(1000));
    if (Below(2) == 0) {
      name += '-';
      name += parts[Below(14)];
    }
    name += '.';
    name += domains[Below(8)];
    name += tlds[Below(6)];
    if (recent_.size() < 4096)
      recent_.push_back(name);
    else
      recent_[Below(recent_.size())] = name;
    return name;
  }

  std::uint64_t state_;
  std::string address_;
  std::vector<std::string> recent_;
};

}  // namespace vantrel::bench
