#include "posix/posix_file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "posix/unique_fd.h"

namespace vantrel {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::string LastError() { return std::strerror(errno); }

UniqueFd OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do fd = ::open(path, flags | O_CLOEXEC, mode);
  while (fd < 0 && errno == EINTR);
  return UniqueFd(fd);
}

class PosixWritableFile : public WritableFile {
 public:
  explicit PosixWritableFile(UniqueFd fd) : fd_(std::move(fd)) {}

  std::size_t Write(const char* data, std::size_t size) override {
    std::size_t done = 0;
    while (done < size) {
      const ssize_t n = ::write(fd_.get(), data + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    return done;
  }

  bool Flush() override { return ::fsync(fd_.get()) == 0; }

 private:
  UniqueFd fd_;
};

}  // namespace

std::uint32_t PosixFileSystem::GetAttributes(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return kInvalidFileAttributes;
  std::uint32_t attributes = S_ISDIR(info.st_mode) ? kAttributeDirectory : kAttributeArchive;
  if ((info.st_mode & kWriteBits) == 0) attributes |= kAttributeReadOnly;
  return attributes;
}

bool PosixFileSystem::SetAttributes(const std::string& path, std::uint32_t attributes) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return false;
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

  // Sized from the file's length, then read until the end: a file that grows
  // meanwhile is read in full without doubling the buffer.
  bytes.assign(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t used = 0;
  char spill[64 * 1024];
  for (;;) {
    char* into = used < bytes.size() ? bytes.data() + used : spill;
    const std::size_t room = used < bytes.size() ? bytes.size() - used : sizeof spill;
    const ssize_t n = ::read(fd.get(), into, room);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = LastError();
      bytes.clear();
      return false;
    }
    if (n == 0) break;
    if (into == spill) bytes.append(spill, static_cast<std::size_t>(n));
    used += static_cast<std::size_t>(n);
  }
  bytes.resize(used);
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
  const UniqueFd fd = OpenRetrying(path.c_str(), O_WRONLY);
  if (!fd) {
    error = LastError();
    return false;
  }
  return true;
}

std::unique_ptr<WritableFile> PosixFileSystem::CreateNew(const std::string& path, std::string& error) {
  UniqueFd fd = OpenRetrying(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (!fd) {
    error = LastError();
    return nullptr;
  }
  return std::make_unique<PosixWritableFile>(std::move(fd));
}

bool PosixFileSystem::ReplaceWith(const std::string& target, const std::string& replacement,
                                  std::string& error) {
  if (::rename(replacement.c_str(), target.c_str()) != 0) {
    error = LastError();
    return false;
  }
  return true;
}

bool PosixFileSystem::DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

}  // namespace vantrel
