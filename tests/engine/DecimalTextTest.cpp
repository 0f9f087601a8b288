/*
 * Checks that ParseDecimal accepts a text when all of it is a plain decimal number, and that
 * DecimalText writes a double so that ParseDecimal gives the same double back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/DecimalText.h"

namespace {

using engine::DecimalText;
using engine::ParseDecimal;

TEST(DecimalTextTest, ReadsWholeNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // An exponent is accepted, but 1.2x gives nullopt rather than the 1.2 it starts with.
    const Case cases[] = {
        {"1.2", 1.2},           {"-0.5", -0.5},         {"72", 72.0},          {"1e3", 1000.0},
        {"", std::nullopt},     {"+1", std::nullopt},   {" 1", std::nullopt},  {"1 ", std::nullopt},
        {"1.2x", std::nullopt}, {"0x10", std::nullopt}, {"abc", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << '"' << c.text << '"';
    }
}

TEST(DecimalTextTest, WritesTheShortestTextThatReadsBack) {
    EXPECT_EQ(DecimalText(0.5), "0.5");
    EXPECT_EQ(DecimalText(2), "2");
    EXPECT_EQ(DecimalText(0.1), "0.1");
    // 0.1 + 0.2 is not the double nearest to 0.3, so text cut to a few digits would fail the exact
    // comparison below.
    for (double value : {0.1 + 0.2, 1.0 / 3, 123456.789, -2.5e-7, 1e20}) {
        const std::optional<double> back = ParseDecimal(DecimalText(value));
        ASSERT_TRUE(back.has_value()) << DecimalText(value);
        EXPECT_EQ(*back, value) << DecimalText(value);
    }
}

}  // namespace
