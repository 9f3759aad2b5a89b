// Writes a realistic hosts file of a given number of lines, always the same
// bytes for the same count: make_hosts <lines> <output path>. The text goes
// out in pieces, so any size fits in little memory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "support/hosts_generator.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <lines> <output path>\n", argv[0]);
    return 2;
  }
  const std::size_t lines = std::strtoull(argv[1], nullptr, 10);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  std::size_t bytes = 0;
  vantrel::bench::HostsGenerator().Stream(lines, [&](std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    bytes += piece.size();
  });
  if (!out.flush()) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("%zu lines, %zu bytes -> %s\n", lines, bytes, argv[2]);
  return 0;
}
