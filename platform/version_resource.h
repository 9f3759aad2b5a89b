#pragma once
// Reads named strings out of an executable's version resource (the UTF-16
// VS_VERSIONINFO tree), so the program needs no version-information DLL.
#include <span>
#include <string>
#include <string_view>

namespace vantrel {

// A view of the resource bytes; they must outlive the object. Every length in
// the tree is checked against the bytes, so malformed data only ever yields
// empty results. Names compare without regard to ASCII letter case.
class VersionResource {
 public:
  explicit VersionResource(std::span<const unsigned char> bytes) : bytes_(bytes) {}

  // The string table named by the first translation: language and code page
  // as 4 + 4 upper-case hex digits ("040904E4"). Empty without a translation.
  std::string TranslationBlock() const;

  // The value of "\StringFileInfo\<TranslationBlock>\<key>", empty when
  // anything on that path is missing.
  std::u16string FindString(std::string_view key) const;

 private:
  std::span<const unsigned char> bytes_;
};

}  // namespace vantrel
