#pragma once
#include "platform/profile.h"

namespace vantrel {

// Linux stand-in for the Windows private profile functions: reads one key,
// and writes one key by rewriting the file with only that value changed.
// Section and key names match regardless of letter case; every line is
// written back with CR LF.
class IniProfile : public Profile {
 public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

}  // namespace vantrel
