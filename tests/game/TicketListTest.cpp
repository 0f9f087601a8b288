/*
 * Runs TicketList against a plain vector that erases the same tickets, on random but repeatable
 * data from fixed seeds. A TicketSource holds the shared tickets, Fill gives a list all of them or
 * a prefix, and removals change the list while the source stays as made. SelectBit is tested on
 * its own first, and where TESSAROO_BIT_DEPOSIT is defined, DepositTickets must agree with
 * ShortTickets on each ticket's place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "game/dealing/TicketList.h"

using namespace Tessaroo;

TEST(TicketList, SelectBitFindsTheKthSetBit) {
    engine::Random random(5);
    for (int n = 0; n < 20000; ++n) {
        // The upper draw is widened before the shift, because shifting a 32-bit value by 32 is
        // undefined.
        std::uint64_t bits =
            static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
        // ANDing a second random word leaves about a quarter of the bits set; the next two cases
        // are a full word and a single bit.
        if (n % 4 == 1)
            bits &= static_cast<std::uint64_t>(random.NextUInt()) << 32 | random.NextUInt();
        if (n % 4 == 2) bits = ~0ULL;
        if (n % 4 == 3) bits = 1ULL << random.Range(0, 64);
        // k is the number of set bits already passed. For bits 1010 in binary, k 0 must give bit 1
        // and k 1 must give bit 3.
        int k = 0;
        for (int bit = 0; bit < 64; ++bit) {
            if ((bits >> bit & 1ULL) != 0) {
                ASSERT_EQ(TicketList::SelectBit(bits, k), bit) << bits << " k " << k;
                ++k;
            }
        }
    }
}

// Against the list it replaces: a vector whose drawn tickets are erased.
// Random fills (long ones, repeated types, types outside the chained range,
// a prefix of the source) and random draws and removals must leave the same
// tickets in the same order, and never touch the shared source.
TEST(TicketList, AgreesWithAnErasedVector) {
    engine::Random random(6);
    TicketList list;
    list.RemoveFirst(3);  // never filled: nothing to take out
    list.RemoveFirst(200);
    EXPECT_TRUE(list.Empty());
    for (int round = 0; round < 3000; ++round) {
        const int length = random.Range(0, random.Range(0, 4) == 0 ? 200 : 60);
        std::vector<int> tickets;
        for (int i = 0; i < length; ++i) {
            tickets.push_back(random.Range(0, 8) == 0 ? random.Range(-3, 100)
                                                      : random.Range(0, 20));
        }
        const std::shared_ptr<const TicketSource> source = TicketSource::Make(tickets);
        std::vector<int> model = tickets;
        if (random.Range(0, 3) == 0) {
            const int prefix = random.Range(0, length + 1);
            list.Fill(source, prefix);
            model.resize(static_cast<std::size_t>(prefix));
        } else {
            list.Fill(source);
        }
        for (int step = random.Range(0, 80); step > 0 && !model.empty(); --step) {
            ASSERT_EQ(list.Size(), static_cast<int>(model.size()));
            const int k = random.Range(0, static_cast<int>(model.size()));
            ASSERT_EQ(list.At(k), model[static_cast<std::size_t>(k)]) << "round " << round;
            // k counts the tickets still in the list; PlaceOf turns it into a place that TicketAt
            // and RemoveFirstLike take.
            const int place = list.PlaceOf(k);
            ASSERT_EQ(list.TicketAt(place), model[static_cast<std::size_t>(k)]) << round;
            // One time in three the type is drawn freely and may be absent, so a removal that
            // finds nothing is tried too.
            const int type = random.Range(0, 3) == 0 ? random.Range(-3, 100)
                                                     : model[static_cast<std::size_t>(k)];
            int removedType = type;
            bool removes = true;
            if (random.Range(0, 2) == 0) {
                list.RemoveFirst(type);
            } else {
                // By the drawn ticket's place, as a draw takes its type out.
                removedType = model[static_cast<std::size_t>(k)];
                removes = random.Range(0, 3) != 0;
                // Takes out the first ticket of the same type, not the one at place: from {5, 7,
                // 5} with k 2 the first 5 goes and {7, 5} remains. With removes false the list
                // stays as it is.
                list.RemoveFirstLike(place, removes);
            }
            const auto it =
                removes ? std::find(model.begin(), model.end(), removedType) : model.end();
            if (it != model.end()) model.erase(it);
        }
        ASSERT_EQ(list.ToVector(), model) << "round " << round;
        ASSERT_EQ(list.Empty(), model.empty());
        ASSERT_EQ(source->tickets, tickets);
        if (random.Range(0, 4) == 0) {
            list.Clear();
            EXPECT_TRUE(list.Empty());
            EXPECT_TRUE(list.ToVector().empty());
            list.RemoveFirst(3);  // nothing to take out
            EXPECT_TRUE(list.Empty());
        }
    }
}

#ifdef TESSAROO_BIT_DEPOSIT
// The deposit's select against the running counts', on lists as draws and
// removals leave them.
TEST(TicketList, BitDepositSelectsTheSameTicket) {
    // Asked before DepositTickets is used, since BMI2 instructions fault on a CPU without them.
    if (!__builtin_cpu_supports("bmi2")) {
        GTEST_SKIP() << "no bit deposit on this CPU";
    }
    engine::Random random(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<int> tickets;
        // n is drawn once in the loop header. It runs from 1 to 64, so the places fit the 64 bits
        // that PlaceBitOf returns.
        for (int i = 0, n = random.Range(1, 65); i < n; ++i) {
            tickets.push_back(random.Range(0, 20));
        }
        const std::shared_ptr<const TicketSource> source = TicketSource::Make(tickets);
        ShortTickets list(*source, random.Range(1, static_cast<int>(tickets.size()) + 1));
        for (int step = random.Range(0, 60); step > 0 && !list.Empty(); --step) {
            list.RemoveFirst(random.Range(0, 20));
        }
        const DepositTickets deposit(list);
        for (int k = 0; k < list.Size(); ++k) {
            const std::uint64_t placeBit = deposit.PlaceBitOf(k);
            // One set bit is required first; countr_zero then turns that bit into the place
            // number, so a value of 8 means place 3.
            ASSERT_EQ(std::popcount(placeBit), 1) << "round " << round << " k " << k;
            ASSERT_EQ(std::countr_zero(placeBit), list.PlaceOf(k))
                << "round " << round << " k " << k;
        }
    }
}
#endif
