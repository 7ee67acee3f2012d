// Readable names for the cases of a parameterised test: each case struct has a `what` field, a
// short name of letters, digits and underscores, and the listing shows it after the test's name
// (Startup/CommandLines.GiveTheirPathColoursAndWayOut/colour_T_from_Tx).
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace tolm {

// Passed to INSTANTIATE_TEST_SUITE_P: the name of a case is its `what`.
struct NamedByWhat {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
        return info.param.what;
    }
};

}  // namespace tolm
