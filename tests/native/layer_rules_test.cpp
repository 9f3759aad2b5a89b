// The layers' one direction, checked on every #include of the product
// folders (headers and relative paths too), whatever the build's include roots.
#include "layer_rules.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace vantrel::layers {
namespace {

// Puts one message per line, so a failed expectation prints every broken rule at once.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(LayerRules, HoldForEveryFileOfTheProduct) {
  const std::filesystem::path root(VANTREL_SOURCE_DIR);
  // Paths are checked relative to the VANTREL_SOURCE_DIR root, and only regular files count, so a
  // folder named like a header does not resolve.
  auto exists = [&root](const std::string& treePath) {
    return std::filesystem::is_regular_file(root / treePath);
  };
  std::vector<std::string> broken;
  for (std::string_view folder : ProductFolders()) {
    int files = 0;
    // Every regular file under each folder is read, whatever its extension. Binary mode keeps the
    // bytes as they are, and the path is passed relative to the root with forward slashes, as
    // CheckIncludes expects.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      const auto found = CheckIncludes(entry.path().lexically_relative(root).generic_string(),
                                       text.str(), exists);
      broken.insert(broken.end(), found.begin(), found.end());
    }
    // Without this, a folder with no files would pass silently, because there would be nothing to
    // check.
    EXPECT_GT(files, 0) << "no files read in " << folder << "/";
  }
  EXPECT_TRUE(broken.empty()) << Joined(broken);
}

struct IncludeCase {
  std::string name;  // the case's name in the test output
  std::string file;
  std::string line;
  std::string broken;  // a piece of the message, or "" when the include is allowed
};

// Lets gtest print a case by its name.
std::ostream& operator<<(std::ostream& out, const IncludeCase& c) { return out << c.name; }

class IncludeCheck : public ::testing::TestWithParam<IncludeCase> {};

TEST_P(IncludeCheck, FollowsTheTable) {
  const IncludeCase& c = GetParam();
  // Only these six paths exist, so each case resolves the same way whatever is on disk.
  const std::set<std::string> tree = {"app/tform1.h",           "entries/entry_list.h",
                                      "platform/file_system.h", "resources/resource_ids.h",
                                      "resources/version_values.h", "win32/handles.h"};
  // The include goes on the second line, after a comment, which is why the expectation looks for
  // ":2: ".
  const auto broken = CheckIncludes(c.file, "// first line\n" + c.line + "\n",
                                    [&tree](const std::string& path) { return tree.contains(path); });
  if (c.broken.empty()) {
    EXPECT_TRUE(broken.empty()) << Joined(broken);
  } else {
    // A broken case must give exactly one message.
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find(c.file + ":2: "), std::string::npos) << broken[0];
    EXPECT_NE(broken[0].find(c.broken), std::string::npos) << broken[0];
  }
}

// This is the start of DirectionsRule's text for the entries layer.
const std::string kEntriesRule = "entries/ may include only entries/, platform/";

// The last argument names each instance after its case, so a failure reads, for example,
// Table/IncludeCheck.FollowsTheTable/UpwardAngled.
INSTANTIATE_TEST_SUITE_P(
    Table, IncludeCheck,
    ::testing::Values(
        IncludeCase{"Downward", "app/x.cpp", "#include \"entries/entry_list.h\"", ""},
        IncludeCase{"SameFolderByName", "app/x.cpp", "#include \"tform1.h\"", ""},
        IncludeCase{"DownwardThroughParent", "hostsfile/x.cpp", "#include \"../entries/entry_list.h\"", ""},
        IncludeCase{"SpacedDirective", "hostsfile/x.h", "  #  include   \"platform/file_system.h\"", ""},
        IncludeCase{"CommentedOut", "platform/x.h", "// #include \"app/tform1.h\"", ""},
        IncludeCase{"UpwardFromHeader", "entries/x.h", "#include \"app/tform1.h\"", kEntriesRule},
        IncludeCase{"UpwardThroughParent", "entries/x.cpp", "#include \"../app/tform1.h\"", kEntriesRule},
        IncludeCase{"UpwardAngled", "entries/x.cpp", "#include <app/tform1.h>", kEntriesRule},
        IncludeCase{"PlatformLayerIntoApp", "posix/x.cpp", "#include \"app/tform1.h\"", ""},
        IncludeCase{"SidewaysBetweenPlatformLayers", "posix/x.cpp", "#include \"../win32/handles.h\"",
                    "posix/ may include only posix/, app/"},
        IncludeCase{"ResourcesInWin32", "win32/x.cpp", "#include \"resource_ids.h\"", ""},
        IncludeCase{"ResourcesInPortableCode", "app/x.cpp", "#include \"version_values.h\"",
                    "reaches resources/version_values.h"},
        IncludeCase{"OutsideTheTree", "platform/x.h", "#include \"../../secret.h\"", "outside the source tree"},
        IncludeCase{"Unresolved", "entries/x.cpp", "#include \"nowhere.h\"", "names no file"},
        IncludeCase{"WindowsHeaderInWin32", "win32/x.cpp", "#include <windows.h>", ""},
        IncludeCase{"WindowsHeaderInPortableCode", "platform/x.h", "#include <Windows.h>",
                    "Windows headers belong to win32/ only"},
        IncludeCase{"WindowsHeaderInPosix", "posix/x.cpp", "#include <commctrl.h>",
                    "Windows headers belong to win32/ only"},
        IncludeCase{"PosixHeaderInPosix", "posix/x.cpp", "#include <unistd.h>", ""},
        IncludeCase{"PosixHeaderInPortableCode", "app/x.cpp", "#include <unistd.h>",
                    "the C++ standard library only"},
        IncludeCase{"StandardHeaderInPortableCode", "entries/x.h", "#include <string_view>", ""}),
    [](const auto& info) { return info.param.name; });

TEST(LayerRules, MessageNamesFileLineIncludeAndRule) {
  const auto broken = CheckIncludes("entries/x.h", "#pragma once\n\n#include \"app/tform1.h\"\n",
                                    [](const std::string& path) { return path == "app/tform1.h"; });
  ASSERT_EQ(broken.size(), 1u);
  EXPECT_EQ(broken[0],
            "entries/x.h:3: \"app/tform1.h\" reaches app/tform1.h, breaking the rule: entries/ may "
            "include only entries/, platform/ (win32/ and posix/ -> app/ -> hostsfile/ -> entries/ "
            "-> platform/)");
}

}  // namespace
}  // namespace vantrel::layers
