#include <gtest/gtest.h>

#include "demo/portfilter.h"

namespace {

TEST(PortFilterTest, KeepsTheLastAcceptedTextAgainstAnyOtherCharacter) {
    struct Step {
        const char *typed;
        const char *restored; // nullptr: accepted
    };
    const Step steps[] = {
        {"x", ""}, // nothing accepted yet: back to empty
        {"3721", nullptr}, {"37a1", "3721"}, {"-1", "3721"},
        {"3 21", "3721"},  {"", nullptr}, // an empty edit is accepted...
        {"٣", ""},                        // ...and remembered; other digit scripts are not digits here
        {"0080", nullptr}, {"80.0", "0080"},
    };
    PortFilter filter;
    for (const Step &step : steps) {
        const std::optional<std::string> restored = filter.Check(step.typed);
        if (step.restored == nullptr)
            EXPECT_FALSE(restored.has_value()) << step.typed;
        else
            EXPECT_EQ(restored, std::string(step.restored)) << step.typed;
    }
}

} // namespace
