#pragma once
// The other program of the killed-write tests: this test executable started
// once more, in the middle of a safe write when it is killed, either right
// after its temporary file was created or half-way through a large write.
#include <windows.h>

#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/safe_write.h"
#include "win32/handles.h"
#include "win32/wide_text.h"
#include "win32/win32_file_system.h"

namespace vantrel::win32::testing {

constexpr const char* kWriteUntilKilledSwitch = "--write-until-killed";
constexpr const char* kKilledWhenCreated = "created";
constexpr const char* kKilledHalfWritten = "half-written";
constexpr const char* kKilledBeforeTheReplace = "before-the-replace";

// The writer's side, run from main: writes 64 MB of new content for
// `target`, sets the event `reached` at `stage` (kKilledWhenCreated: the
// moment the temporary file exists; kKilledHalfWritten: after 32 MB;
// kKilledBeforeTheReplace: the file written and closed, while the replace
// looks for a free name to park the old target under, its last step before
// the replace) and waits there to be killed.
inline int WriteUntilKilled(const std::string& target, const std::string& reached,
                            const std::string& stage) {
  const UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, WideFromUtf8(reached).c_str()));
  if (!event) return 1;
  const auto waitHere = [&] {
    SetEvent(event.get());
    Sleep(INFINITE);
  };
  // Stops where the replace asks whether a parked name is free.
  class StoppingBeforeTheReplace : public WindowsFileApi {
   public:
    std::function<void()> stop;
    DWORD GetAttributes(const wchar_t* path, DWORD& attributes) override {
      if (stop && std::wcsstr(path, L".tmp.old") != nullptr) std::exchange(stop, nullptr)();
      return WindowsFileApi::GetAttributes(path, attributes);
    }
  };
  // Stops as soon as the file system has handed the temporary file over.
  class StoppingAtCreation : public Win32FileSystem {
   public:
    StoppingAtCreation(FileApi& api, RetryClock& clock, std::function<void()> stop)
        : Win32FileSystem(api, clock), stop_(std::move(stop)) {}
    std::unique_ptr<WritableFile> CreateTemporary(const std::string& path,
                                                  std::string& error) override {
      auto file = Win32FileSystem::CreateTemporary(path, error);
      if (file && stop_) stop_();
      return file;
    }

   private:
    std::function<void()> stop_;
  };
  StoppingBeforeTheReplace api;
  if (stage == kKilledBeforeTheReplace) api.stop = waitHere;
  SteadyRetryClock clock;
  StoppingAtCreation files(api, clock,
                           stage == kKilledWhenCreated ? std::function<void()>(waitHere) : nullptr);
  const std::string block(32u << 20, 'n');
  (void)WriteFileSafely(files, target, [&](WritableFile& file) {
    if (file.Write(block.data(), block.size()) != block.size()) return false;
    if (stage == kKilledHalfWritten) waitHere();
    return file.Write(block.data(), block.size()) == block.size();
  });
  return 1;
}

}  // namespace vantrel::win32::testing
