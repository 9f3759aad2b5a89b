#pragma once
// Profile seam: one key of one section of an INI file. The file's path is
// UTF-8, like every path in the program; sections, keys and values are 8-bit
// texts as the file holds them.
#include <string>

namespace vantrel {

class Profile {
 public:
  virtual ~Profile() = default;
  // Empty text when the file, the section or the key is missing.
  virtual std::string ReadString(const std::string& file, const std::string& section,
                                 const std::string& key) = 0;
  // Creates what is missing, replaces an existing value in place.
  virtual bool WriteString(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) = 0;
};

}  // namespace vantrel
