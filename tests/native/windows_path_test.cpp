#include "platform/windows_path.h"

#include <gtest/gtest.h>

namespace vantrel {
namespace {

TEST(ReplaceExtension, ReplacesOrAppendsAfterTheLastBackslashOrColon) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  for (const Case c : {
           // The backup name and the settings file, as the program documents them.
           Case{"x.txt", ".hfb", "x.hfb"},
           Case{"x", ".hfb", "x.hfb"},
           Case{"a.b\\x", ".hfb", "a.b\\x.hfb"},
           Case{"C:\\Tools\\editor.exe", ".ini", "C:\\Tools\\editor.ini"},
           // The edges of the rule (the callers' tests hold more).
           Case{"C:\\b\\.hosts", ".hfb", "C:\\b\\.hfb"},  // a leading dot starts the extension
           Case{"a.b/x", ".hfb", "a.hfb"},  // "/" is no folder end in this rule
           Case{"", ".ini", ".ini"},
           // Paths are UTF-8: no byte of a longer character reads as "\\", ":" or ".".
           Case{"C:\\Vantrel Łódź 日本\\Vantrel.exe", ".ini", "C:\\Vantrel Łódź 日本\\Vantrel.ini"},
       }) {
    EXPECT_EQ(ReplaceExtension(c.path, c.extension), c.expected) << c.path;
  }
}

TEST(SplitPath, EachReadingEndsTheFolderAtItsOwnSeparators) {
  struct Case {
    const char* path;
    FolderEnd folderEnd;
    const char* folder;
    const char* stem;
    const char* extension;
  };
  constexpr FolderEnd kClassic = FolderEnd::BackslashOrColon;
  constexpr FolderEnd kAnySlash = FolderEnd::BackslashSlashOrColon;
  for (const Case c : {
           Case{"C:\\a.b\\x.txt", kClassic, "C:\\a.b\\", "x", ".txt"},
           Case{"C:x", kClassic, "C:", "x", ""},
           Case{"x.y.z", kClassic, "", "x.y", ".z"},
           Case{"/tmp/a.b/x", kClassic, "", "/tmp/a", ".b/x"},
           Case{"/tmp/a.b/x", kAnySlash, "/tmp/a.b/", "x", ""},
           Case{"C:\\a/b.c", kAnySlash, "C:\\a/", "b", ".c"},
           Case{"C:\\a\\", kAnySlash, "C:\\a\\", "", ""},
       }) {
    const PathParts parts = SplitPath(c.path, c.folderEnd);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.stem, c.stem) << c.path;
    EXPECT_EQ(parts.extension, c.extension) << c.path;
  }
}

TEST(FolderOf, DropsTheClosingSeparatorUnlessThatChangesTheFolder) {
  struct Case {
    const char* path;
    const char* folder;
  };
  for (const Case c : {
           Case{"C:\\Tools\\Vantrel.exe", "C:\\Tools"},
           Case{"C:\\a.b\\Vantrel", "C:\\a.b"},
           Case{"E:\\Vantrel.exe", "E:\\"},  // a drive's root keeps its backslash
           Case{"E:/Vantrel.exe", "E:/"},
           Case{"C:Vantrel.exe", "C:"},      // drive C's current folder
           Case{"\\\\server\\share\\Vantrel.exe", "\\\\server\\share"},
           Case{"/opt/vantrel/Vantrel", "/opt/vantrel"},
           Case{"Vantrel.exe", ""},
           Case{"Z:\\Łódź 日本\\日本.txt", "Z:\\Łódź 日本"},
       }) {
    EXPECT_EQ(FolderOf(c.path), c.folder) << c.path;
  }
}

}  // namespace
}  // namespace vantrel
