/*
 * Checks the Base64 coder and the content hash on known values, malformed text and inputs that
 * differ only slightly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/replay/Base64.h"
#include "engine/replay/ContentHash.h"

namespace {

TEST(Base64Test, RoundTripsEveryLengthAndByte) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(engine::EncodeBase64(bytes), text);
        EXPECT_EQ(engine::DecodeBase64(text), bytes);
    }
    // 256 bytes are 85 groups of three and one byte over, so this also ends in padding.
    EXPECT_EQ(engine::DecodeBase64(engine::EncodeBase64(all)), all);
}

TEST(Base64Test, RefusesWhatIsNotAnEncoding) {
    // In turn: a length not divisible by four, too much padding, data after padding, a foreign
    // character, leading padding.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9*", "=Zm9"}) {
        EXPECT_FALSE(engine::DecodeBase64(bad)) << bad;
    }
}

TEST(ContentHashTest, TellsApartOrderSplitAndSingleBytes) {
    const std::string base(1000, 'a');
    std::string changed = base;
    changed[517] = 'b';
    EXPECT_NE(engine::ContentHash::OfText(base), engine::ContentHash::OfText(changed));
    EXPECT_EQ(engine::ContentHash::OfText(base), engine::ContentHash::OfText(std::string(base)));
    // Both receive "abc" in all; only the split differs, and it must count.
    engine::ContentHash split1, split2;
    split1.Add("ab");
    split1.Add("c");
    split2.Add("a");
    split2.Add("bc");
    EXPECT_NE(split1.Hex(), split2.Hex());
    EXPECT_EQ(engine::ContentHash::OfText("").size(), 16u);
}

}  // namespace
