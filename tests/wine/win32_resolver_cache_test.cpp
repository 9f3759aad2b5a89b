// The real flush: dnsapi.dll from the system folder, DnsFlushResolverCache
// found and answered (Wine's DNS client says it flushed), also where the
// loader refuses the system-folder search flag (Windows 7 without its loader
// update), and a flush that cannot happen leaves a write reported as written.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>
#include <vector>

#include "app/tform1.h"
#include "support/fake_platform.h"
#include "support/panel_items.h"
#include "win32/win32_resolver_cache.h"

namespace vantrel::win32 {
namespace {

struct Asked {
  std::wstring name;
  DWORD flags;
};
std::vector<Asked> asked;

// The loader of Windows 7 without its update: the search flags are unknown to it.
HMODULE WINAPI LoaderWithoutSearchFlags(LPCWSTR name, HANDLE reserved, DWORD flags) {
  asked.push_back({name, flags});
  if ((flags & LOAD_LIBRARY_SEARCH_SYSTEM32) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return LoadLibraryExW(name, reserved, flags);
}

// A system without the DNS client's library.
HMODULE WINAPI LoaderFindingNothing(LPCWSTR name, HANDLE, DWORD flags) {
  asked.push_back({name, flags});
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

std::wstring Lowered(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

TEST(Win32ResolverCache, ReachesTheSystemsDnsClient) { EXPECT_TRUE(Win32ResolverCache::TryFlush()); }

TEST(Win32ResolverCache, ALoaderWithoutTheSearchFlagGetsTheSystemFoldersPath) {
  asked.clear();
  EXPECT_TRUE(Win32ResolverCache::TryFlush(LoaderWithoutSearchFlags));
  wchar_t folder[MAX_PATH];
  ASSERT_NE(GetSystemDirectoryW(folder, MAX_PATH), 0u);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].name, L"dnsapi.dll");
  EXPECT_EQ(Lowered(asked[1].name), Lowered(std::wstring(folder) + L"\\dnsapi.dll"));
  EXPECT_EQ(asked[1].flags, DWORD{LOAD_WITH_ALTERED_SEARCH_PATH})
      << "its own imports are looked for beside it, not beside the executable";
}

// Only a refused flag leads to the full path: a library that is not there
// is not looked for anywhere else.
TEST(Win32ResolverCache, AFlushThatCannotHappenStillLeavesTheWriteReportedAsWritten) {
  asked.clear();
  EXPECT_FALSE(Win32ResolverCache::TryFlush(LoaderFindingNothing));
  EXPECT_EQ(asked.size(), 1u);

  vantrel::testing::FakePlatform fake;
  Win32ResolverCache unreachable(LoaderFindingNothing);
  Platform platform = fake.PlatformWith(unreachable);
  const std::string etc = "C:\\windows\\system32\\drivers\\etc";
  fake.files.AddFolder(etc);
  fake.files.files[etc + "\\hosts"] = vantrel::testing::FakeFile{"old\r\n", 0x21};
  TForm1 form(platform);
  form.FormCreate();
  form.Entries().Append("127.0.0.1", "blocked.example");
  asked.clear();
  vantrel::testing::ClickCommand(form, &TForm1::WriteWindowsHostsFile);
  EXPECT_EQ(asked.size(), 1u) << "the write tried to flush";
  EXPECT_EQ(fake.files.files[etc + "\\hosts"].bytes, "127.0.0.1 blocked.example\r\n");
  ASSERT_EQ(fake.ui.messages.size(), 1u);
  EXPECT_EQ(fake.ui.messages[0].kind, "information");
  EXPECT_EQ(fake.ui.messages[0].text.substr(0, 41), "Windows Hosts File written and protected.");
}

}  // namespace
}  // namespace vantrel::win32
