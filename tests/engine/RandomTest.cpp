#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Random.h"
#include "tests/support/DividedRandom.h"

TEST(Random, SmallRemainderIsTheRemainder) {
    engine::Random random(11);
    for (std::uint32_t span = 1; span <= engine::RandomDetail::SMALL_SPANS; ++span) {
        std::vector<std::uint32_t> values = {
            0U, 1U, span - 1, span, span + 1, 0x7FFFFFFFU, 0x80000000U, 0xFFFFFFFEU, 0xFFFFFFFFU};
        // Either side of the last multiples of the span, where rounding would show.
        for (std::uint32_t top = 0xFFFFFFFFU / span * span, k = 0; k < 4; ++k) {
            values.push_back(top - k * span);
            values.push_back(top - k * span - 1);
            values.push_back(top - k * span + span - 1);
        }
        values.push_back(engine::RandomDetail::SMALL_SPAN[span].limit);
        for (int n = 0; n < 20000; ++n) {
            values.push_back(random.NextUInt());
        }
        for (std::uint32_t r : values) {
            ASSERT_EQ(engine::RandomDetail::SmallRemainder(r, span), r % span)
                << r << " % " << span;
            ASSERT_EQ(engine::RandomDetail::SmallRemainderSplit(r, span), r % span)
                << r << " % " << span;
        }
    }
}

// Same seed, same values and the same number of draws taken, for narrow and
// wide ranges, negative bounds and empty ranges.
TEST(Random, RangeGivesTheDividedRangesValues) {
    engine::Random seeds(12);
    for (int run = 0; run < 200; ++run) {
        const std::uint64_t seed =
            static_cast<std::uint64_t>(seeds.NextUInt()) << 32 | seeds.NextUInt();
        engine::Random fast(seed);
        testsupport::DividedRandom plain(seed);
        for (int n = 0; n < 2000; ++n) {
            int lo = 0;
            int hi = 0;
            switch (n % 5) {
                case 0:
                    hi = n % 70;  // every small span, the empty one and a few wide ones
                    break;
                case 1:
                    lo = -static_cast<int>(seeds.NextUInt() % 100);
                    hi = lo + static_cast<int>(seeds.NextUInt() % 80);
                    break;
                case 2:
                    hi = 1 + static_cast<int>(seeds.NextUInt() % 64);
                    break;
                case 3:
                    lo = INT_MIN;
                    hi = INT_MAX;
                    break;
                default:
                    lo = static_cast<int>(seeds.NextUInt() % 1000);
                    hi = lo + 3 + static_cast<int>(seeds.NextUInt() % 3);
                    break;
            }
            ASSERT_EQ(fast.Range(lo, hi), plain.Range(lo, hi))
                << "seed " << seed << " [" << lo << ", " << hi << ")";
        }
        ASSERT_EQ(fast.NextUInt(), plain.NextUInt()) << "seed " << seed;
    }
}

// Range(0, span - taken) told in two parts gives the same value from the same
// draws, whatever the parts: taken from -1 to 3, spans either side of the
// small ones, spans that leave nothing, and draws the narrower span rejects.
TEST(Random, RangeAfterTakingIsTheRangeOfWhatIsLeft) {
    engine::Random random(13);
    for (int run = 0; run < 3000; ++run) {
        std::vector<std::uint32_t> draws = {random.NextUInt() | 0x80000000U};  // one always taken
        for (int i = 0, n = random.Range(1, 30); i < n; ++i) {
            draws.push_back(random.Range(0, 3) == 0
                                ? random.NextUInt()
                                : static_cast<std::uint32_t>(random.Range(0, 70)));
        }
        testsupport::ScriptedDraws fast(draws);
        testsupport::ScriptedDraws plain(draws);
        for (int n = 0; n < 40; ++n) {
            const int span = random.Range(-1, 72);
            const int taken = random.Range(-1, 4);
            ASSERT_EQ(fast.RangeAfterTaking(span, taken), plain.Range(0, span - taken))
                << "run " << run << " span " << span << " taken " << taken;
            ASSERT_EQ(fast.Taken(), plain.Taken()) << "run " << run;
        }
    }
    // And the generator's own, against the divided range on its stream.
    engine::Random fast(14);
    testsupport::DividedRandom plain(14);
    for (int n = 0; n < 200000; ++n) {
        const int span = 1 + n % 66;
        const int taken = n % 3;
        ASSERT_EQ(fast.RangeAfterTaking(span, taken), plain.Range(0, span - taken)) << n;
    }
    ASSERT_EQ(fast.NextUInt(), plain.NextUInt());
}
