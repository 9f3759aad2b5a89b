#include "win32/win32_profile.h"

#include <windows.h>

#include <vector>

#include "win32/wide_text.h"

namespace vantrel::win32 {

// The file's path is UTF-8 and goes to Windows as UTF-16, so a settings file
// in any folder works; sections, keys and values are texts of the ANSI code
// page, as the file itself is.
std::string Win32Profile::ReadString(const std::string& file, const std::string& section,
                                     const std::string& key) {
  const std::wstring widePath = WideFromUtf8(file);
  const std::wstring wideSection = WideFromAnsi(section);
  const std::wstring wideKey = WideFromAnsi(key);
  // A value that fills the buffer up to its last character may have been cut:
  // grow and read again.
  std::vector<wchar_t> buffer(256);
  for (;;) {
    const DWORD length =
        GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), L"", buffer.data(),
                                 static_cast<DWORD>(buffer.size()), widePath.c_str());
    if (length + 1 < buffer.size() || buffer.size() >= 1u << 20) {
      return AnsiFromWide(std::wstring_view(buffer.data(), length));
    }
    buffer.resize(buffer.size() * 4);
  }
}

bool Win32Profile::WriteString(const std::string& file, const std::string& section,
                               const std::string& key, const std::string& value) {
  return WritePrivateProfileStringW(WideFromAnsi(section).c_str(), WideFromAnsi(key).c_str(),
                                    WideFromAnsi(value).c_str(), WideFromUtf8(file).c_str()) !=
         FALSE;
}

}  // namespace vantrel::win32
