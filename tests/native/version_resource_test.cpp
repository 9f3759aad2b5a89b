// The version-resource reader, on the program's own compiled resource and on
// hand-built and damaged trees.
#include "platform/version_resource.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/res_file.h"
#include "version_values.h"

namespace vantrel {
namespace {

using Bytes = std::vector<unsigned char>;

// --- a small writer of version trees -----------------------------------------

struct TreeNode {
  std::u16string key;
  // Type 1 marks text, as Text and Block write it; Translations and Root write 0.
  std::uint16_t type = 1;
  std::uint16_t valueLength = 0;  // characters for text, bytes for binary
  Bytes value;
  std::vector<TreeNode> children;
};

// Writes the word little-endian: 0x0409 becomes the bytes 09 04.
void Put16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v & 0xFF));
  out.push_back(static_cast<unsigned char>(v >> 8));
}

// Pads to a multiple of 4 counted from the buffer's start, which is the tree's alignment only
// because every node begins at such an offset.
void Pad4(Bytes& out) {
  while (out.size() % 4 != 0) out.push_back(0);
}

// Lays a node out as header (length, value length, type), NUL-terminated UTF-16 key, padding,
// value, then each child after padding; the length word can only be filled in once the children
// are written.
void Write(Bytes& out, const TreeNode& node) {
  const std::size_t start = out.size();
  // Placeholder for the node length, patched at the end of this function.
  Put16(out, 0);
  Put16(out, node.valueLength);
  Put16(out, node.type);
  for (char16_t unit : node.key) Put16(out, unit);
  Put16(out, 0);
  Pad4(out);
  out.insert(out.end(), node.value.begin(), node.value.end());
  for (const TreeNode& child : node.children) {
    Pad4(out);
    Write(out, child);
  }
  // The length runs from the header to the end of the last child, without padding after it, and is
  // stored as a little-endian 16-bit word.
  const std::size_t length = out.size() - start;
  out[start] = static_cast<unsigned char>(length & 0xFF);
  out[start + 1] = static_cast<unsigned char>(length >> 8);
}

// valueLength counts characters with the terminator: "Vantrel" gives 8, over 16 value bytes.
TreeNode Text(std::u16string key, std::u16string value) {
  TreeNode node{std::move(key), 1, static_cast<std::uint16_t>(value.size() + 1), {}, {}};
  for (char16_t unit : value) Put16(node.value, unit);
  Put16(node.value, 0);
  return node;
}

TreeNode Block(std::u16string key, std::vector<TreeNode> children) {
  return TreeNode{std::move(key), 1, 0, {}, std::move(children)};
}

// Each translation is a language word then a code page word, and valueLength is in bytes: {0x0409,
// 1252} gives 4.
TreeNode Translations(std::vector<std::uint16_t> words) {
  TreeNode node{u"Translation", 0, static_cast<std::uint16_t>(2 * words.size()), {}, {}};
  for (std::uint16_t word : words) Put16(node.value, word);
  return node;
}

TreeNode Root(std::vector<TreeNode> children) {
  // A zero-filled 52-byte value stands in the fixed part's place; the hand-built trees are read
  // only for their strings.
  return TreeNode{u"VS_VERSION_INFO", 0, 52, Bytes(52, 0), std::move(children)};
}

Bytes Serialize(const TreeNode& root) {
  Bytes out;
  Write(out, root);
  return out;
}

// A tree with one US English / Windows-1252 table holding ProductName.
TreeNode UsEnglishTree(std::u16string tableName = u"040904E4") {
  // The table name is the first translation's two words as eight hex digits: 0x0409 and 1252
  // (0x04E4) give 040904E4.
  return Root({Block(u"StringFileInfo", {Block(std::move(tableName), {Text(u"ProductName", u"Vantrel")})}),
               Block(u"VarFileInfo", {Translations({0x0409, 1252})})});
}

// The values the tests use are ASCII: one byte per UTF-16 unit reads them.
std::string Get(const VersionResource& resource, std::string_view key) {
  const std::u16string value = resource.FindString(key);
  return std::string(value.begin(), value.end());
}

// Builds a reader over the bytes and returns ProductName, which the tests expect empty whenever
// the tree cannot be followed to it.
std::string ProductName(const Bytes& bytes) { return Get(VersionResource(bytes), "ProductName"); }

// --- the program's own version resource ----------------------------------------

#ifdef VANTREL_RES_FILE
class OwnVersionResource : public ::testing::Test {
 protected:
  // Reads the compiled resource once for the whole suite; bytes_ is heap-held so every test shares
  // it, and TearDownTestSuite frees it.
  static void SetUpTestSuite() {
    const auto entries = testing::ReadResFile(VANTREL_RES_FILE);
    const auto version = testing::FindResEntry(entries, testing::kResVersion);
    ASSERT_TRUE(version.has_value()) << "no version resource in " << VANTREL_RES_FILE;
    bytes_ = new Bytes(version->data);
  }
  static void TearDownTestSuite() {
    delete bytes_;
    bytes_ = nullptr;
  }
  // Each call builds a fresh reader over the shared bytes.
  static VersionResource Resource() { return VersionResource(*bytes_); }
  static Bytes* bytes_;
};
Bytes* OwnVersionResource::bytes_ = nullptr;

TEST_F(OwnVersionResource, TranslationNamesTheUsEnglishWindows1252Table) {
  EXPECT_EQ(Resource().TranslationBlock(), "040904E4");
}

TEST_F(OwnVersionResource, HoldsTheValuesOfTheOneVersionSource) {
  const struct {
    const char* key;
    std::string expected;
  } cases[] = {
      {"CompanyName", VANTREL_COMPANY_NAME},         {"FileDescription", "Vantrel"},
      {"FileVersion", VANTREL_FILE_VERSION},         {"InternalName", "Vantrel"},
      {"LegalCopyright", VANTREL_LEGAL_COPYRIGHT},   {"LegalTrademarks", ""},
      {"OriginalFilename", VANTREL_ORIGINAL_FILENAME}, {"ProductName", "Vantrel"},
      {"ProductVersion", VANTREL_PRODUCT_VERSION},   {"Comments", ""},
      {"Website", VANTREL_WEBSITE},                  {"NoSuchKey", ""},
  };
  // Keys missing from the resource, like those holding nothing, must read as empty text.
  for (const auto& c : cases) EXPECT_EQ(Get(Resource(), c.key), c.expected) << c.key;
  // Website must not be empty, so its case above cannot pass with both sides empty.
  EXPECT_FALSE(Get(Resource(), "Website").empty());
  EXPECT_EQ(Get(Resource(), "productname"), "Vantrel") << "names ignore letter case";
}

TEST_F(OwnVersionResource, FixedPartDescribesA32BitWindowsApplication) {
  // The fixed part is the root's value, right after the 16-character key.
  const Bytes& b = *bytes_;
  // 40 is the 6-byte header plus the 32 bytes of "VS_VERSION_INFO" and its terminator, already
  // 4-aligned; the fixed part's 52 bytes follow.
  ASSERT_GE(b.size(), 40u + 52u);
  // Reads the field-th little-endian 32-bit word of the fixed part; fields 1 and 6 are not
  // checked.
  auto dword = [&](std::size_t field) { return testing::Le32(b, 40 + 4 * field); };
  EXPECT_EQ(dword(0), 0xFEEF04BDu);  // signature
  const std::uint16_t version[] = {VANTREL_VERSION_NUMBERS};
  const std::uint32_t high = (std::uint32_t{version[0]} << 16) | version[1];
  const std::uint32_t low = (std::uint32_t{version[2]} << 16) | version[3];
  EXPECT_EQ(dword(2), high);  // file version
  EXPECT_EQ(dword(3), low);
  EXPECT_EQ(dword(4), high);  // product version
  EXPECT_EQ(dword(5), low);
  EXPECT_EQ(dword(7), 0u);           // no file flags
  EXPECT_EQ(dword(8), 0x00000004u);  // 32-bit Windows
  EXPECT_EQ(dword(9), 0x00000001u);  // application
}

TEST_F(OwnVersionResource, EveryTruncationGivesEmptyText) {
  const Bytes& whole = *bytes_;
  // Every proper prefix, from zero bytes to one short of the whole, must give empty text rather
  // than part of a value.
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const Bytes cut(whole.begin(), whole.begin() + size);
    ASSERT_EQ(ProductName(cut), "") << "cut to " << size << " bytes";
  }
}

TEST_F(OwnVersionResource, DamagedBytesAreReadWithinBounds) {
  // Any single damaged byte must leave every read inside the buffer (the
  // sanitizer build turns a stray read into a failure).
  for (std::size_t at = 0; at < bytes_->size(); ++at) {
    // Zero, one and 0xFF make lengths that vanish, are tiny, or point far past the end.
    for (unsigned char value : {0x00, 0x01, 0xFF}) {
      Bytes damaged = *bytes_;
      damaged[at] = value;
      const VersionResource resource(damaged);
      // The results are dropped: only where the reads land is under test.
      for (const char* key : {"ProductName", "Website", "Comments"}) resource.FindString(key);
    }
  }
}
#else
TEST(OwnVersionResource, NeedsTheCompiledResource) { GTEST_SKIP() << "no windres, resource not compiled"; }
#endif

// --- hand-built trees --------------------------------------------------------

TEST(VersionResource, TableAndKeyNamesIgnoreLetterCase) {
  // A lowercase table name is still found through the translation's hex digits.
  EXPECT_EQ(ProductName(Serialize(UsEnglishTree(u"040904e4"))), "Vantrel");
  EXPECT_EQ(Get(VersionResource(Serialize(UsEnglishTree())), "PRODUCTNAME"), "Vantrel");
}

TEST(VersionResource, FirstTranslationChoosesTheTable) {
  // The English table comes first in StringFileInfo, but German comes first in Translation, and
  // Translation's order decides.
  const Bytes bytes = Serialize(Root({
      Block(u"StringFileInfo", {Block(u"040904E4", {Text(u"ProductName", u"English")}),
                                Block(u"040704E4", {Text(u"ProductName", u"Deutsch")})}),
      Block(u"VarFileInfo", {Translations({0x0407, 1252, 0x0409, 1252})}),
  }));
  EXPECT_EQ(VersionResource(bytes).TranslationBlock(), "040704E4");
  EXPECT_EQ(ProductName(bytes), "Deutsch");
}

TEST(VersionResource, EmptyValueWithoutTerminatorIsEmpty) {
  // A text node with no value bytes and valueLength 0; the Website node after it shows the reader
  // still moves on to the next sibling.
  TreeNode empty = Text(u"Comments", u"");
  empty.valueLength = 0;
  empty.value.clear();
  const Bytes bytes = Serialize(Root({Block(u"StringFileInfo", {Block(u"040904E4", {empty, Text(u"Website", u"w")})}),
                                      Block(u"VarFileInfo", {Translations({0x0409, 1252})})}));
  EXPECT_EQ(Get(VersionResource(bytes), "Comments"), "");
  EXPECT_EQ(Get(VersionResource(bytes), "Website"), "w");
}

TEST(VersionResource, MalformedTreesGiveEmptyText) {
  // Overwrites the little-endian 16-bit word at `at` in a copy of the bytes.
  auto withWord = [](Bytes bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<unsigned char>(value & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>(value >> 8);
    return bytes;
  };
  const Bytes good = Serialize(UsEnglishTree());
  // The undamaged tree must read, so each failure below comes from its own damage.
  ASSERT_EQ(ProductName(good), "Vantrel");
  // StringFileInfo is the root's first child, after the key and fixed part.
  const std::size_t firstChild = 40 + 52;

  // A root length of 10 covers the header and only two key characters; "translation of two bytes"
  // holds a language with no code page.
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty buffer", {}},
      {"shorter than a header", {0x06, 0x00, 0x00}},
      {"root length zero", withWord(good, 0, 0)},
      {"root length past the end", withWord(good, 0, static_cast<std::uint16_t>(good.size() + 4))},
      {"child length zero", withWord(good, firstChild, 0)},
      {"child longer than its parent", withWord(good, firstChild, 0xFFF0)},
      {"root key unterminated", withWord(good, 0, 10)},
      {"another root key", Serialize(TreeNode{u"SOMETHING_ELSE", 0, 0, {}, UsEnglishTree().children})},
      {"no VarFileInfo", Serialize(Root({UsEnglishTree().children[0]}))},
      {"no translation", Serialize(Root({UsEnglishTree().children[0], Block(u"VarFileInfo", {})}))},
      {"translation of two bytes",
       Serialize(Root({UsEnglishTree().children[0], Block(u"VarFileInfo", {Translations({0x0409})})}))},
      {"translation names a missing table",
       Serialize(Root({UsEnglishTree().children[0], Block(u"VarFileInfo", {Translations({0x0407, 1252})})}))},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ProductName(c.bytes), "") << c.name;
  }
}

// The value has no terminator and ends where its node does, on a 4-byte
// boundary: only the cut keeps the next node's header out of the text.
TEST(VersionResource, TextValueIsCutAtItsNodeEnd) {
  TreeNode overlong = Text(u"ProductName", u"Vantrel!");
  // Dropping the last two bytes removes the terminator: the 24-byte key ends at 30, pads to 32,
  // and 16 value bytes end the node at 48, a 4-byte boundary.
  overlong.value.resize(overlong.value.size() - 2);
  overlong.valueLength = 500;  // claims far more than the node holds
  const Bytes bytes = Serialize(Root({Block(u"StringFileInfo", {Block(u"040904E4", {overlong})}),
                                      Block(u"VarFileInfo", {Translations({0x0409, 1252})})}));
  EXPECT_EQ(ProductName(bytes), "Vantrel!");
}

}  // namespace
}  // namespace vantrel
