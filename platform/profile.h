#pragma once
// Profile seam: one key of one section of an INI file.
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
