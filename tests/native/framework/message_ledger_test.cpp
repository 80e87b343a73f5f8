#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "framework/message_ledger.h"

namespace {

using Entry = MessageLedger::Entry;

TEST(MessageLedger, EachRecordIsTakenOnceAndOnlyForTheSameMessage) {
  MessageLedger ledger;
  const Entry restore{0x1234, 0x806, 0, 0};
  EXPECT_FALSE(ledger.Take(restore));  // never posted: a forged copy does nothing
  ASSERT_TRUE(ledger.Record(restore));
  for (const Entry other : {Entry{0x1235, 0x806, 0, 0}, Entry{0x1234, 0x807, 0, 0}, Entry{0x1234, 0x806, 1, 0},
                            Entry{0x1234, 0x806, 0, -1}}) {
    EXPECT_FALSE(ledger.Take(other));
  }
  EXPECT_TRUE(ledger.Take(restore));
  EXPECT_FALSE(ledger.Take(restore));  // a second copy finds nothing
  // Two posts of the same message are two records.
  ASSERT_TRUE(ledger.Record(restore));
  ASSERT_TRUE(ledger.Record(restore));
  EXPECT_TRUE(ledger.Take(restore));
  EXPECT_TRUE(ledger.Take(restore));
  EXPECT_FALSE(ledger.Take(restore));
  EXPECT_EQ(ledger.Size(), 0u);
}

TEST(MessageLedger, AWindowThatIsGoneTakesItsRecordsWithIt) {
  MessageLedger ledger;
  ledger.Record({7, 0x7EB, 0xC205, 0});
  ledger.Record({7, 0x703, 3, 1});
  ledger.Record({8, 0x7EB, 0xC205, 0});
  ledger.ForgetWindow(7);
  EXPECT_EQ(ledger.Size(), 1u);
  EXPECT_FALSE(ledger.Take({7, 0x7EB, 0xC205, 0}));
  EXPECT_TRUE(ledger.Take({8, 0x7EB, 0xC205, 0}));
}

TEST(MessageLedger, AFullLedgerRefusesInsteadOfGrowing) {
  MessageLedger ledger;
  for (std::size_t i = 0; i < MessageLedger::kMostRecords; ++i) ASSERT_TRUE(ledger.Record({1, 0x7EB, i, 0}));
  EXPECT_FALSE(ledger.Record({1, 0x7EB, 0, 0}));
  EXPECT_TRUE(ledger.Take({1, 0x7EB, 5, 0}));
  EXPECT_TRUE(ledger.Record({1, 0x7EB, 5, 0}));
}

TEST(MessageLedger, PostersOnOtherThreadsAndTheReceiverAgree) {
  MessageLedger ledger;
  constexpr int kPerThread = 2000;
  std::vector<std::thread> posters;
  for (int t = 0; t < 2; ++t) {
    posters.emplace_back([&ledger, t] {
      for (int i = 0; i < kPerThread; ++i) ledger.Record({1, 0x7EB, static_cast<std::uintptr_t>(t), i});
    });
  }
  int taken = 0;
  for (int t = 0; t < 2; ++t) {
    for (int i = 0; i < kPerThread; ++i) {
      while (!ledger.Take({1, 0x7EB, static_cast<std::uintptr_t>(t), i})) std::this_thread::yield();
      ++taken;
    }
  }
  for (auto& poster : posters) poster.join();
  EXPECT_EQ(taken, 2 * kPerThread);
  EXPECT_EQ(ledger.Size(), 0u);
}

}  // namespace
