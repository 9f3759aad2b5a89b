// The Windows collation behind duplicate removal, with the real functions.
#include "win32/win32_collation.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "entries/duplicate_removal.h"
#include "support/key_list_reference.h"

namespace vantrel::win32 {
namespace {

// The comparison exactly as the program's rule names it, for the reference:
// CompareStringA itself, with nothing of the code under test.
class PlainCompareStringA : public Collation {
 public:
  int Compare(std::string_view a, std::string_view b) const override {
    return CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) -
           CSTR_EQUAL;
  }
  std::size_t SortKey(std::string_view, unsigned char*, std::size_t) const override {
    throw std::logic_error("the reference compares only");
  }
  std::unique_ptr<Collation> Clone() const override { return std::make_unique<PlainCompareStringA>(); }
};

TEST(Win32Collation, IgnoresLetterCaseAndOrdersByTheLocale) {
  const Win32Collation collation;
  EXPECT_EQ(collation.Compare("127.0.0.1=Example.com", "127.0.0.1=example.COM"), 0);
  EXPECT_LT(collation.Compare("10.0.0.1=a.org", "127.0.0.1=example.com"), 0);
  EXPECT_LT(collation.Compare("a", "B"), 0);  // not the order of character codes
  EXPECT_NE(collation.Compare("a.com", "a.com "), 0);
  EXPECT_NE(collation.Compare("co-op", "coop"), 0);

  unsigned char key[256];
  const std::size_t length = collation.SortKey("Example", key, sizeof key);
  unsigned char small[2];
  EXPECT_EQ(collation.SortKey("Example", small, sizeof small), length);
  EXPECT_EQ(collation.SortKey("Example", nullptr, 0), length);
}

// The collation converts the text itself; it must answer as the A functions do.
TEST(Win32Collation, AnswersAsCompareStringAAndLCMapStringA) {
  const Win32Collation collation;
  const EntryList rows = vantrel::testing::TrickyRows();
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < rows.Count(); ++i) {
    std::string key;
    AppendKey(key, rows.TargetIP(i), rows.SourceDomain(i));
    texts.push_back(key);
  }
  for (int byte = 1; byte < 256; ++byte) texts.push_back(std::string("a") + static_cast<char>(byte) + "b");
  for (const std::string& a : texts) {
    char expectedKey[512];
    const int expectedLength = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, a.data(),
                                            static_cast<int>(a.size()), expectedKey, sizeof expectedKey);
    unsigned char key[512];
    const std::size_t length = collation.SortKey(a, key, sizeof key);
    ASSERT_EQ(std::string(expectedKey, expectedLength), std::string(reinterpret_cast<char*>(key), length)) << a;
    for (const std::string& b : {texts[0], texts[5], texts[16], texts[20], texts.back()}) {
      const int expected = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()),
                                          b.data(), static_cast<int>(b.size())) - CSTR_EQUAL;
      EXPECT_EQ(collation.Compare(a, b), expected) << a << " / " << b;
    }
  }
}

// Duplicate removal lets sort keys decide where CompareStringA would be
// asked: on these keys both must tell the same order and the same equality.
TEST(Win32Collation, SortKeysOrderTheTableAsCompareStringADoes) {
  const EntryList rows = vantrel::testing::TrickyRows();
  std::vector<std::string> texts, sortKeys;
  for (std::size_t i = 0; i < rows.Count(); ++i) {
    texts.push_back(std::string(rows.TargetIP(i)) + "=" + std::string(rows.SourceDomain(i)));
    char key[512];
    const int length = LCMapStringA(LOCALE_USER_DEFAULT, LCMAP_SORTKEY | NORM_IGNORECASE, texts.back().data(),
                                    static_cast<int>(texts.back().size()), key, sizeof key);
    ASSERT_GT(length, 0);
    sortKeys.emplace_back(key, static_cast<std::size_t>(length));
  }
  const auto sign = [](int x) { return (x > 0) - (x < 0); };
  for (std::size_t a = 0; a < texts.size(); ++a) {
    for (std::size_t b = 0; b < texts.size(); ++b) {
      const int compared = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, texts[a].data(),
                                          static_cast<int>(texts[a].size()), texts[b].data(),
                                          static_cast<int>(texts[b].size())) - CSTR_EQUAL;
      // std::string compares bytes unsigned, a prefix first: the sort keys' order.
      EXPECT_EQ(sign(sortKeys[a].compare(sortKeys[b])), sign(compared)) << texts[a] << " / " << texts[b];
    }
  }
}

TEST(Win32Collation, SortKeysGiveTheRowsThatCompareStringAGives) {
  const Win32Collation collation;
  const PlainCompareStringA plain;
  EntryList rows = vantrel::testing::TrickyRows();
  const EntryList first = vantrel::testing::TrickyRows();
  for (std::size_t i = first.Count(); i-- > 0;) rows.Append(first.TargetIP(i), first.SourceDomain(i));
  // And enough rows for the work to go to two threads.
  for (int i = 0; i < 30000; ++i) {
    const std::string domain = "ads" + std::to_string(i % 17000) + ".tracker-net.example";
    rows.Append(i % 5 == 0 ? "127.0.0.1" : "0.0.0.0", i % 3 == 0 ? "ADS" + domain.substr(3) : domain);
  }
  EXPECT_EQ(BuildKeyList(rows, collation).firstRows, vantrel::testing::ReferenceFirstRows(rows, plain));
}

}  // namespace
}  // namespace vantrel::win32
