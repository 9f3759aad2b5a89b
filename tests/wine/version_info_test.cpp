// The exe's own version reader against the system's version API, on the
// version resource linked into this test program (the same vantrel.rc).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "version_values.h"
#include "win32/win32_version_info.h"

namespace vantrel::win32 {
namespace {

// The names compared in the agreement test below, each looked up in the same string block.
const char* const kKeys[] = {"CompanyName",    "FileDescription",  "FileVersion", "InternalName",
                             "LegalCopyright", "LegalTrademarks",  "OriginalFilename",
                             "ProductName",    "ProductVersion",   "Comments",    "Website"};

// The reference side: reads this test program's version resource through the system's version
// functions, with none of the code under test.
class SystemVersionApi {
 public:
  SystemVersionApi() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    DWORD ignored = 0;
    // A size of zero leaves data_ empty, so every later Query answers "<missing>" rather than
    // reading a buffer that was never filled.
    data_.resize(GetFileVersionInfoSizeA(path, &ignored));
    if (!data_.empty()) GetFileVersionInfoA(path, 0, static_cast<DWORD>(data_.size()), data_.data());
  }

  std::string Query(const std::string& path) {
    void* value = nullptr;
    UINT length = 0;
    // A missing value gives "<missing>", which is told apart from a key whose value is empty.
    if (data_.empty() || !VerQueryValueA(data_.data(), path.c_str(), &value, &length)) return "<missing>";
    // The length may count the closing NUL; the comparison below trims it.
    return std::string(static_cast<const char*>(value), length);
  }

  UINT TranslationBytes() {
    void* value = nullptr;
    UINT length = 0;
    // Each translation is a language and a code page of two bytes each, so 4 bytes means one.
    return VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length) ? length : 0;
  }

 private:
  std::vector<char> data_;
};

TEST(Win32VersionInfo, ReadsTheCaptionStringsOfItsOwnExecutable) {
  Win32VersionInfo version;
  EXPECT_EQ(version.Get("ProductName"), "Vantrel");
  EXPECT_EQ(version.Get("FileVersion"), VANTREL_FILE_VERSION);
  EXPECT_EQ(version.Get("LegalCopyright"), VANTREL_LEGAL_COPYRIGHT);
  EXPECT_EQ(version.Get("Website"), VANTREL_WEBSITE);
  // An unknown key reads as empty, not as an error.
  EXPECT_EQ(version.Get("NoSuchKey"), "");
}

TEST(Win32VersionInfo, AgreesWithTheSystemVersionApi) {
  SystemVersionApi system;
  EXPECT_EQ(system.TranslationBytes(), 4u) << "exactly one translation";
  Win32VersionInfo version;
  for (const char* key : kKeys) {
    std::string expected = system.Query(std::string("\\StringFileInfo\\040904E4\\") + key);
    expected = expected.substr(0, expected.find('\0'));  // some versions count the terminator
    EXPECT_EQ(version.Get(key), expected) << key;
  }
}

}  // namespace
}  // namespace vantrel::win32
