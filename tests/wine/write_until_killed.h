#pragma once
// The other program of the killed-write test: this test executable started
// once more, in the middle of a large safe write when it is killed.
#include <windows.h>

#include <string>

#include "platform/safe_write.h"
#include "win32/handles.h"
#include "win32/wide_text.h"
#include "win32/win32_file_system.h"

namespace vantrel::win32::testing {

constexpr const char* kWriteUntilKilledSwitch = "--write-until-killed";

// The writer's side, run from main: writes 64 MB of new content for
// `target`, sets the event `halfWritten` half-way and waits there to be killed.
inline int WriteUntilKilled(const std::string& target, const std::string& halfWritten) {
  const UniqueHandle event(OpenEventW(EVENT_MODIFY_STATE, FALSE, WideFromUtf8(halfWritten).c_str()));
  if (!event) return 1;
  Win32FileSystem files;
  const std::string block(32u << 20, 'n');
  (void)WriteFileSafely(files, target, [&](WritableFile& file) {
    if (file.Write(block.data(), block.size()) != block.size()) return false;
    SetEvent(event.get());
    Sleep(INFINITE);
    return file.Write(block.data(), block.size()) == block.size();
  });
  return 1;
}

}  // namespace vantrel::win32::testing
