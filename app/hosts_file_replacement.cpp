#include "app/hosts_file_replacement.h"

#include <cstdint>
#include <utility>

#include "app/busy_cursor.h"
#include "hostsfile/existence.h"
#include "hostsfile/protection.h"

namespace vantrel {
namespace {

constexpr const char* kRestartHint =
    "\r\nYou may need to restart you pc in order to apply the changes to your system.";

// The box's text, with the parked old file named on a line of its own.
std::string TextOf(const NotReplaced& notReplaced) {
  std::string text = notReplaced.text;
  if (notReplaced.oldFileParkedAs.empty()) return text;
  if (notReplaced.anotherProgramsFile)
    return text + "\r\nThe previous Windows hosts file was kept as \"" +
           notReplaced.oldFileParkedAs + "\".";
  return text + "\r\nThe Windows hosts file is missing now: its previous content is in \"" +
         notReplaced.oldFileParkedAs + "\". Rename that file to hosts to bring it back.";
}

}  // namespace

NotReplaced NotReplaced::AnotherProgramsFile(std::string oldFileParkedAs) {
  return {Kind::Error,
          "Another program created the Windows hosts file in the meantime, so it was left as it is "
          "and nothing was written to it.",
          std::move(oldFileParkedAs), true};
}

HostsFileReplacement HostsFileReplacement::Write(const char* notUnprotected, ContentStep write,
                                                 const char* done, const char* doneUnprotected) {
  return {Kind::Write, notUnprotected, std::move(write), done, doneUnprotected};
}

HostsFileReplacement HostsFileReplacement::Restore(const char* notUnprotected, ContentStep write,
                                                   const char* done) {
  return {Kind::Restore, notUnprotected, std::move(write), done, nullptr};
}

HostsFileReplacement HostsFileReplacement::Create(ContentStep write, const char* done) {
  return {Kind::Create, nullptr, std::move(write), done, nullptr};
}

void ReplaceHostsFile(Platform& platform, const std::string& path,
                      const std::function<void()>& refreshStatus,
                      const HostsFileReplacement& replacement) {
  using Kind = HostsFileReplacement::Kind;
  const Kind kind = replacement.kind_;
  FileSystem& files = platform.files;
  UserInterface& ui = platform.ui;

  // Creating never touches a file that is there; without a hosts file the
  // content step creates one: nothing to clear either way.
  std::optional<std::uint32_t> remembered;
  if (kind != Kind::Create && PathExists(files, path)) {
    remembered = UnprotectRemembering(files, path);
    if (!remembered) {
      ui.ShowError(replacement.notUnprotected_);
      return;
    }
  }
  // The old bytes are still in place: so is their protection. Should that
  // fail, the status line must not go on claiming it. Tells whether it refreshed.
  const auto putAttributesBack = [&] {
    if (!remembered || files.SetAttributes(path, *remembered)) return false;
    refreshStatus();
    return true;
  };

  std::optional<BusyCursor> busy;
  if (kind != Kind::Create) busy.emplace(ui);
  std::optional<NotReplaced> notReplaced;
  try {
    notReplaced = replacement.write_();
  } catch (...) {
    putAttributesBack();
    throw;
  }
  // The wait is over once the content step is: the cursor goes back at once,
  // except when restoring, whose status line is refreshed while it still shows.
  if (busy && kind != Kind::Restore) busy->Restore();
  if (notReplaced) {
    const bool refreshed = putAttributesBack();
    if (busy) busy->Restore();
    if (notReplaced->kind == NotReplaced::Kind::Error)
      ui.ShowError(TextOf(*notReplaced));
    else
      ui.ShowInformation(TextOf(*notReplaced));
    // Another file, or none, may stand at the name now: the status shows it.
    const bool fileChanged =
        notReplaced->anotherProgramsFile || !notReplaced->oldFileParkedAs.empty();
    if (!refreshed && (kind == Kind::Create || fileChanged)) refreshStatus();
    return;
  }

  // The new bytes are in place: the DNS client should stop answering from
  // what the old file said.
  platform.resolverCache.Flush();
  bool protectedAsAsked = true;
  if (kind == Kind::Write) {
    protectedAsAsked = SetReadOnlyFlag(files, path, true);
  } else if (remembered) {
    files.SetAttributes(path, *remembered);  // the refresh below shows what came of it
  }
  if (kind == Kind::Restore) refreshStatus();
  if (busy) busy->Restore();
  std::string text = protectedAsAsked ? replacement.done_ : replacement.doneUnprotected_;
  if (kind != Kind::Create) text += kRestartHint;
  if (protectedAsAsked)
    ui.ShowInformation(text);
  else
    ui.ShowError(text);
  if (kind != Kind::Restore) refreshStatus();
}

}  // namespace vantrel
