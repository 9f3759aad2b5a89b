#pragma once
// The file-system seam on the Windows API. A scanner, the search indexer or
// the DNS client may hold a file for a moment: such sharing conflicts are
// waited out for about a second, with growing pauses, before they count as
// failures; every other error fails at once.
#include <functional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/held_file_retry.h"
#include "win32/file_api.h"

namespace vantrel::win32 {

class Win32FileSystem : public FileSystem {
 public:
  // The real calls and the machine's clock.
  Win32FileSystem() : Win32FileSystem(windowsApi_, steadyClock_) {}
  // Other calls or another clock in their place, for tests.
  Win32FileSystem(FileApi& api, RetryClock& clock) : api_(api), clock_(clock) {}
  Win32FileSystem(const Win32FileSystem&) = delete;
  Win32FileSystem& operator=(const Win32FileSystem&) = delete;

  std::uint32_t GetAttributes(const std::string& path) override;
  bool SetAttributes(const std::string& path, std::uint32_t attributes) override;
  bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) override;
  bool ProbeWritable(const std::string& path, std::string& error) override;
  std::unique_ptr<WritableFile> CreateNew(const std::string& path, std::string& error) override;
  std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                std::string& error) override;
  bool ReplaceWith(const std::string& target, const std::string& replacement,
                   const std::function<bool()>& release, Placement placement,
                   std::uint32_t attributes, ReplaceFailure& failure) override;
  bool RemoveFile(const std::string& path) override;
  std::vector<std::string> FindFiles(const std::string& folder, const std::string& prefix,
                                     const std::string& suffix) override;
  bool RemoveAbandoned(const std::string& path, const std::string& fresh,
                       std::chrono::seconds quiet) override;
  std::unique_ptr<ReadableFile> OpenExclusive(const std::string& path, std::string& error) override;

 private:
  // Each returns ERROR_SUCCESS or the code of the last attempt.
  DWORD Open(UniqueHandle& file, const std::string& path, DWORD access, DWORD share,
             DWORD disposition, DWORD flags);
  DWORD Move(const wchar_t* from, const wchar_t* to, IfTaken ifTaken);
  DWORD AttributesOf(const wchar_t* path);
  std::unique_ptr<WritableFile> Create(const std::string& path, bool marked, std::string& error);
  // What a failed replace left, beyond its code.
  struct Left {
    bool nameTaken = false;    // another program's file holds the target's name
    bool parkedStays = false;  // the old file is still at its parked name
  };
  // These run once a replace has begun: they need no memory, and the last
  // three report nothing.
  DWORD Replace(const wchar_t* to, const wchar_t* from, const wchar_t* parked, Left& left) noexcept;
  DWORD Recover(const wchar_t* to, const wchar_t* from, const wchar_t* parked, Left& left) noexcept;
  DWORD MoveIntoPlace(const wchar_t* to, const wchar_t* from, Left& left) noexcept;
  bool IsFree(const wchar_t* path) noexcept;
  void Discard(const wchar_t* replacement) noexcept;
  void PutAttributes(const wchar_t* path, std::uint32_t attributes) noexcept;
  void RemoveBackup(const wchar_t* backup) noexcept;
  std::string UnusedName(const std::string& replacement);
  template <class Attempt>
  DWORD WhileHeld(Attempt&& attempt, bool (*held)(DWORD));

  WindowsFileApi windowsApi_;
  SteadyRetryClock steadyClock_;
  FileApi& api_;
  RetryClock& clock_;
};

// The system's description of an error code, without its trailing line break.
std::string SystemErrorText(unsigned long code);

}  // namespace vantrel::win32
