#pragma once
// Generated hosts text of a given length, made once per length and kept for
// every benchmark of the run.
#include <cstddef>
#include <map>
#include <string>

#include "support/hosts_generator.h"

namespace vantrel::bench {

inline const std::string& GeneratedText(std::size_t lines) {
  static std::map<std::size_t, std::string> texts;
  std::string& text = texts[lines];
  if (text.empty()) text = HostsGenerator().Generate(lines);
  return text;
}

}  // namespace vantrel::bench
