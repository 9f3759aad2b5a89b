/*
 * Answers version-string lookups from a fixed map whose values come from version_values.h.
 */
#include "posix/posix_version_info.h"

#include <map>

#include "version_values.h"

namespace vantrel {

std::string PosixVersionInfo::Get(const std::string& key) {
  // Built once, on the first call. Keys match exactly, letter case included, and an unknown key
  // gives an empty string.
  static const std::map<std::string, std::string> kStrings = {
      {"CompanyName", VANTREL_COMPANY_NAME},
      {"FileDescription", VANTREL_PRODUCT_NAME},
      {"FileVersion", VANTREL_FILE_VERSION},
      {"InternalName", VANTREL_PRODUCT_NAME},
      {"LegalCopyright", VANTREL_LEGAL_COPYRIGHT},
      {"LegalTrademarks", VANTREL_LEGAL_TRADEMARKS},
      {"OriginalFilename", VANTREL_ORIGINAL_FILENAME},
      {"ProductName", VANTREL_PRODUCT_NAME},
      {"ProductVersion", VANTREL_PRODUCT_VERSION},
      {"Comments", VANTREL_COMMENTS},
      {"Website", VANTREL_WEBSITE},
  };
  const auto found = kStrings.find(key);
  return found == kStrings.end() ? std::string() : found->second;
}

}  // namespace vantrel
