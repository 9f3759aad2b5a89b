#pragma once
// Names each case of a parameterized test after its `name` field, so test
// lists and failures read "States/HostsStatusTest.SetsBothItemsFromTheTable/Protected"
// instead of a case number.
#include <gtest/gtest.h>

#include <string>

namespace vantrel::testing {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace vantrel::testing
