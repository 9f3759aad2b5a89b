/*
 * Implements the file-system interface with POSIX calls. Attributes map to and from the mode bits.
 * Whole files are read through a small buffer into a reserved string. New files are created
 * exclusively, and a temporary is unlinked by name when its object dies unless it was kept.
 * ReplaceWith runs the caller's release callback first and then moves the written replacement onto
 * the target. Every open retries EINTR and sets close-on-exec, and a UniqueFd owns each
 * descriptor.
 */
#include "posix/posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "posix/unique_fd.h"

namespace vantrel {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Reads errno, so it must run straight after the failing call, before anything else can change
// errno.
std::string LastError() { return std::strerror(errno); }

// On failure the returned object is empty and errno holds the reason.
UniqueFd OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

// Asks for huge pages under a large buffer: a 30 MB hosts file then costs a
// handful of page faults instead of thousands.
void AdviseHugePages(char* data, std::size_t size) {
  constexpr std::uintptr_t kHuge = 2u << 20;
  if (size < 2 * kHuge) return;
  // Rounds the start up and the end down to 2 MiB boundaries. For example, data at 0x1234000 with
  // 5 MiB gives one 2 MiB span advised from 0x1400000.
  const auto first = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto last = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kHuge - 1);
  if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

class PosixWritableFile : public WritableFile {
 public:
  PosixWritableFile(std::string path, bool marked) : path_(std::move(path)), marked_(marked) {}
  ~PosixWritableFile() override {
    // Unlinks in the destructor body, while fd_ is still open. An object whose open failed holds
    // no fd_, so it never removes the path.
    if (fd_ && marked_) ::unlink(path_.c_str());
  }
  void Adopt(UniqueFd fd) { fd_ = std::move(fd); }
  PosixWritableFile(const PosixWritableFile&) = delete;
  PosixWritableFile& operator=(const PosixWritableFile&) = delete;

  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    // Loops over short writes and retries EINTR. An error or a zero-length write stops the loop,
    // and the returned count tells the caller how much got through.
    while (done < size) {
      const ssize_t n = ::write(fd_.get(), data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  bool Flush() override { return ::fsync(fd_.get()) == 0; }

  bool KeepWhenClosed() override {
    marked_ = false;
    return true;
  }

 private:
  UniqueFd fd_;
  std::string path_;
  bool marked_;
};

class PosixReadableFile : public ReadableFile {
 public:
  explicit PosixReadableFile(UniqueFd fd) : fd_(std::move(fd)) {}

  bool Size(std::uint64_t& size) override {
    struct stat info {};
    if (::fstat(fd_.get(), &info) != 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
  }

  bool CopyTo(WritableFile& target, std::uint64_t count) override {
    constexpr std::size_t kBuffer = 1u << 20;
    const std::unique_ptr<char[]> buffer(new char[kBuffer]);
    while (count > 0) {
      // Reads from the descriptor's current position. A false result can leave part of the data
      // already written to the target.
      const std::size_t ask = count < kBuffer ? static_cast<std::size_t>(count) : kBuffer;
      const ssize_t n = ::read(fd_.get(), buffer.get(), ask);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // failed, or the file ended early
      const auto got = static_cast<std::size_t>(n);
      if (target.Write(buffer.get(), got) != got) return false;
      count -= got;
    }
    return true;
  }

 private:
  UniqueFd fd_;
};

}  // namespace

std::uint32_t PosixFileSystem::GetAttributes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return kInvalidFileAttributes;
  std::uint32_t attributes = S_ISDIR(info.st_mode) ? kAttributeDirectory : kAttributeArchive;
  // Read-only only when owner, group and others all lack a write bit.
  if ((info.st_mode & kWriteBits) == 0) attributes |= kAttributeReadOnly;
  return attributes;
}

bool PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
  // Keeps the permission, setuid, setgid and sticky bits, and acts only on the read-only
  // attribute. For example, a file at 0444 made writable becomes 0644.
  mode_t mode = info.st_mode & 07777;
  if (attributes & kAttributeReadOnly)
    mode &= ~kWriteBits;
  else if ((mode & kWriteBits) == 0)
    mode |= S_IWUSR;  // writable again, for the owner only
  return ::chmod(path.c_str(), mode) == 0;
}

bool PosixFileSystem::ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  const UniqueFd fd = OpenRetrying(path.c_str(), O_RDONLY);
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0) {
    error = LastError();
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    error = std::strerror(EISDIR);
    return false;
  }

  // Reserved for the file's length and filled through a small buffer that
  // stays in cache: the large buffer is written once, not zeroed first, and a
  // file that grows meanwhile is still read in full.
  bytes.clear();
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  AdviseHugePages(bytes.data(), bytes.capacity());
  char chunk[128 * 1024];
  for (;;) {
    const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    // A read error clears the bytes read so far before reporting.
    if (n < 0) {
      error = LastError();
      bytes.clear();
      return false;
    }
    // Reading stops at end of file, not at the size fstat gave.
    if (n == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(n));
  }
  return true;
}

bool PosixFileSystem::ProbeWritable(const std::string& path, std::string& error) {
  // Checked by the mode bits first, so that the attribute holds for root too,
  // as the read-only attribute does for an administrator.
  const std::uint32_t attributes = GetAttributes(path);
  if (attributes != kInvalidFileAttributes && (attributes & kAttributeReadOnly) != 0) {
    error = std::strerror(EACCES);
    return false;
  }
  // Opens for writing without truncation and closes on return, so the file's content is not
  // changed. A missing file fails here, since nothing is created.
  const UniqueFd fd = OpenRetrying(path.c_str(), O_WRONLY);
  if (!fd) {
    error = LastError();
    return false;
  }
  return true;
}

namespace {

std::unique_ptr<WritableFile> Create(const std::string& path, bool marked, std::string& error) {
  // Made before the file is created, so that nothing can fail once it exists.
  auto file = std::make_unique<PosixWritableFile>(path, marked);
  // O_EXCL refuses an existing name with EEXIST; the 0666 mode is narrowed by the umask.
  UniqueFd fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (!fd) {
    error = LastError();
    return nullptr;
  }
  file->Adopt(std::move(fd));
  return file;
}

}  // namespace

std::unique_ptr<WritableFile> PosixFileSystem::CreateNew(const std::string& path, std::string& error) {
  return Create(path, false, error);
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateTemporary(const std::string& path,
                                                               std::string& error) {
  return Create(path, true, error);
}

namespace {

// Moves `from` to `to` only while no file has that name: EEXIST otherwise.
bool MoveIntoFreeName(const char* from, const char* to) {
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
  // Any other error, EEXIST included, is passed back in errno.
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without that move: a second link, which a taken name
  // refuses, and then the first one goes.
  if (::link(from, to) != 0) return false;
  ::unlink(from);
  return true;
}

}  // namespace

bool PosixFileSystem::ReplaceWith(const std::string& target, const std::string& replacement,
                                  const std::function<bool()>& release, Placement placement,
                                  std::uint32_t attributes, ReplaceFailure& failure) {
  // When release returns false, both files and failure are left untouched.
  if (!release()) return false;
  // A target that has gone since the write began leaves a free name too.
  struct stat info {};
  const bool overTheTarget =
      placement == Placement::OverTheTarget && ::lstat(target.c_str(), &info) == 0;
  const bool moved = overTheTarget ? ::rename(replacement.c_str(), target.c_str()) == 0
                                   : MoveIntoFreeName(replacement.c_str(), target.c_str());
  if (!moved) {
    // Saved before unlink, which can change errno.
    const int code = errno;
    failure.text = std::strerror(code);
    failure.nameTaken = !overTheTarget && code == EEXIST;
    ::unlink(replacement.c_str());
    return false;
  }
  // Reapplies the attributes to the moved file; a failure here is not reported.
  if (attributes != kInvalidFileAttributes) SetAttributes(target, attributes);
  return true;
}

bool PosixFileSystem::RemoveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::vector<std::string> PosixFileSystem::FindFiles(const std::string& folder,
                                                    const std::string& prefix,
                                                    const std::string& suffix) {
  std::vector<std::string> found;
  // Entries come in readdir order and are joined as folder plus name, so folder must be empty or
  // end in a separator. An empty prefix and suffix match every entry, including . and ..
  DIR* const listing = ::opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return found;
  const std::unique_ptr<DIR, int (*)(DIR*)> closer(listing, ::closedir);
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name(entry->d_name);
    if (name.size() >= prefix.size() + suffix.size() && name.substr(0, prefix.size()) == prefix &&
        name.substr(name.size() - suffix.size()) == suffix)
      found.push_back(folder + std::string(name));
  }
  return found;
}

bool PosixFileSystem::RemoveAbandoned(const std::string& path, const std::string& fresh,
                                      std::chrono::seconds quiet) {
  struct stat info {};
  struct stat reference {};
  if (::lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
  if (::stat(fresh.c_str(), &reference) != 0) return false;
  // Removes the file only when fresh is at least quiet seconds newer. With quiet at 60 and fresh
  // at 1000, a path at 930 is removed and one at 950 stays.
  if (reference.st_mtime - info.st_mtime < quiet.count()) return false;
  return ::unlink(path.c_str()) == 0;
}

std::unique_ptr<ReadableFile> PosixFileSystem::OpenExclusive(const std::string& path,
                                                             std::string& error) {
  UniqueFd fd = OpenRetrying(path.c_str(), O_RDONLY);
  struct stat info {};
  if (!fd || ::fstat(fd.get(), &info) != 0) {
    error = LastError();
    return nullptr;
  }
  if (S_ISDIR(info.st_mode)) {  // a folder opens for reading here, unlike on Windows
    error = std::strerror(EISDIR);
    return nullptr;
  }
  return std::make_unique<PosixReadableFile>(std::move(fd));
}

}  // namespace vantrel
