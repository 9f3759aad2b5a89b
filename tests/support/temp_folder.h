/*
 * Makes a uniquely named folder under the system's temporary folder when constructed and removes
 * it, with everything in it, when destroyed, so each test gets an empty place of its own. File and
 * Path give locations inside it, and the static Write and Read copy whole files in binary mode, so
 * CR LF bytes pass through unchanged.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its
// content when the test ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace vantrel::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device seed;
    // Two draws from std::random_device in the name make it unlikely that two tests, or two runs
    // at once, pick the same folder.
    path_ = std::filesystem::temp_directory_path() /
            ("vantrel-test-" + std::to_string(seed()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // Errors are collected here and dropped so the destructor never throws, even when the folder
    // is already gone.
    std::error_code ignored;
    // Gives the owner full rights on the folder itself again, in case a test took them away, so
    // remove_all is not refused at the top level.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Only joins the name to the folder; no file is created.
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& Path() const { return path_; }

  // The temporary stream creates or truncates the file and closes it at the end of the statement,
  // so the bytes are on disk when Write returns.
  static void Write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
  }
  static std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty string.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace vantrel::testing
