#pragma once
// A fixture of the file-system tests: a temporary folder, files put in it and
// read back by name, and how many there are (nothing left behind).
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "support/temp_folder.h"

namespace vantrel::win32::testing {

class FolderFilesTest : public ::testing::Test {
 protected:
  // Read-only files would keep the folder from going away.
  void TearDown() override {
    for (const auto& entry : std::filesystem::directory_iterator(folder_))
      SetFileAttributesA(entry.path().string().c_str(), FILE_ATTRIBUTE_NORMAL);
  }

  std::string Path(const std::string& name) const { return folder_ + "\\" + name; }
  void Put(const std::string& name, const std::string& bytes) const {
    vantrel::testing::TempFolder::Write(Path(name), bytes);
  }
  std::string Get(const std::string& name) const {
    return vantrel::testing::TempFolder::Read(Path(name));
  }
  std::size_t FilesInFolder() const {
    return static_cast<std::size_t>(
        std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  vantrel::testing::TempFolder temp_;
  const std::string folder_ = temp_.Path().string();
};

}  // namespace vantrel::win32::testing
