#pragma once
// Profile seam on the Windows private profile functions.
#include "platform/profile.h"

namespace vantrel::win32 {

class Win32Profile : public Profile {
 public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

}  // namespace vantrel::win32
