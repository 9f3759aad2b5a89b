// The icon and the caption images as the resource compiler stored them: the
// formats the window code relies on when it loads them.
#include <gtest/gtest.h>

#include <string>

#include "resource_ids.h"
#include "support/res_file.h"

namespace vantrel {
namespace {

#ifdef VANTREL_RES_FILE
using testing::Le16;
using testing::Le32;

std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

class ResourceImages : public ::testing::Test {
 protected:
  std::vector<testing::ResEntry> entries_ = testing::ReadResFile(VANTREL_RES_FILE);
};

TEST_F(ResourceImages, MainIconIsOne32x32ImageMaskedByItsAndMask) {
  const auto group = testing::FindResEntry(entries_, testing::kResGroupIcon, Widen(VANTREL_RES_MAINICON));
  ASSERT_TRUE(group.has_value());
  const auto& dir = group->data;
  ASSERT_EQ(dir.size(), 6u + 14u);
  ASSERT_EQ(Le16(dir, 4), 1u) << "exactly one image";
  EXPECT_EQ(dir[6], 32);            // width
  EXPECT_EQ(dir[7], 32);            // height
  EXPECT_EQ(Le16(dir, 6 + 6), 32);  // bits per pixel
  const std::uint16_t iconId = Le16(dir, 6 + 12);

  const testing::ResEntry* icon = nullptr;
  for (const auto& entry : entries_) {
    if (entry.type.number == testing::kResIcon && entry.name.number == iconId) icon = &entry;
  }
  ASSERT_NE(icon, nullptr);
  const auto& dib = icon->data;
  constexpr std::size_t kColourBytes = 32 * 32 * 4, kMaskBytes = 32 * 4;
  ASSERT_EQ(dib.size(), 40 + kColourBytes + kMaskBytes);
  EXPECT_EQ(Le32(dib, 4), 32u);   // width
  EXPECT_EQ(Le32(dib, 8), 64u);   // colour and mask heights
  EXPECT_EQ(Le16(dib, 14), 32u);  // bits per pixel
  EXPECT_EQ(Le32(dib, 16), 0u);   // uncompressed

  // Masked pixels carry no colour and no alpha; the others are fully opaque.
  int masked = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const bool isMasked = dib[40 + kColourBytes + y * 4 + x / 8] & (0x80 >> (x % 8));
      const std::size_t pixel = 40 + (y * 32 + x) * 4;
      masked += isMasked;
      ASSERT_EQ(dib[pixel + 3], isMasked ? 0 : 255) << x << "," << y;
      if (isMasked) {
        ASSERT_EQ(dib[pixel] | dib[pixel + 1] | dib[pixel + 2], 0) << x << "," << y;
      }
    }
  }
  EXPECT_GT(masked, 0);
  EXPECT_LT(masked, 32 * 32 / 2);
}

TEST_F(ResourceImages, GroupImagesAreThreeKeyedCellsOfOneStrip) {
  const auto strip = testing::FindResEntry(entries_, testing::kResBitmap, Widen(VANTREL_RES_GROUPIMAGES));
  ASSERT_TRUE(strip.has_value());
  const auto& dib = strip->data;
  constexpr int kWidth = VANTREL_GROUPIMAGE_SIZE * VANTREL_GROUPIMAGE_COUNT;
  constexpr int kHeight = VANTREL_GROUPIMAGE_SIZE;
  constexpr std::size_t kStride = (kWidth * 3 + 3) / 4 * 4;
  ASSERT_EQ(dib.size(), 40 + kStride * kHeight);
  EXPECT_EQ(Le32(dib, 4), static_cast<std::uint32_t>(kWidth));
  EXPECT_EQ(Le32(dib, 8), static_cast<std::uint32_t>(kHeight));
  EXPECT_EQ(Le16(dib, 14), 24u);
  EXPECT_EQ(Le32(dib, 16), 0u);

  const unsigned long key = VANTREL_GROUPIMAGES_KEY;  // 0x00BBGGRR
  auto isKey = [&](int x, int y) {  // rows are stored bottom-up, pixels as B, G, R
    const std::size_t at = 40 + (kHeight - 1 - y) * kStride + x * 3;
    return dib[at] == ((key >> 16) & 0xFF) && dib[at + 1] == ((key >> 8) & 0xFF) && dib[at + 2] == (key & 0xFF);
  };
  for (int cell = 0; cell < VANTREL_GROUPIMAGE_COUNT; ++cell) {
    int keyed = 0;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < VANTREL_GROUPIMAGE_SIZE; ++x) keyed += isKey(cell * VANTREL_GROUPIMAGE_SIZE + x, y);
    }
    EXPECT_GT(keyed, 0) << "cell " << cell << " has transparent pixels";
    EXPECT_LT(keyed, kHeight * VANTREL_GROUPIMAGE_SIZE / 2) << "cell " << cell << " is mostly drawn";
    // The top-left pixel is the key too, for loaders that take it from there.
    EXPECT_TRUE(isKey(cell * VANTREL_GROUPIMAGE_SIZE, 0)) << "cell " << cell;
  }
}
#endif

}  // namespace
}  // namespace vantrel
