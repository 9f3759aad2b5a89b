#pragma once
// Linux stand-in of the collation: ICU's collator for the user's locale at
// secondary strength (letter case ignored, accents not), reading the 8-bit
// text as Windows-1252.
#include <memory>

#include "platform/collation.h"

struct UCollator;

namespace vantrel {

class IcuCollation : public Collation {
 public:
  // The collator of the process's default locale; "" picks the root collation.
  explicit IcuCollation(const char* locale = nullptr);
  ~IcuCollation() override;
  IcuCollation(const IcuCollation&) = delete;
  IcuCollation& operator=(const IcuCollation&) = delete;

  int Compare(std::string_view a, std::string_view b) const override;
  // A collator of its own: one collator must not serve two threads at once.
  std::unique_ptr<Collation> Clone() const override;
  std::size_t SortKey(std::string_view text, unsigned char* out,
                      std::size_t capacity) const override;

 private:
  explicit IcuCollation(UCollator* collator) : collator_(collator) {}

  UCollator* collator_ = nullptr;
};

}  // namespace vantrel
