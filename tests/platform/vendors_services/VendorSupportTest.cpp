/*
 * Checks the queue that delays vendor callbacks by frames or seconds, and the parsing of option
 * texts. Posting only stores a call; Pump, given the current time, runs those that are due.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/vendors/VendorSupport.h"

using namespace engine;

TEST(VendorCallQueueTest, CallsRunOnLaterPumpsInPostOrder) {
    VendorCallQueue q;
    std::vector<int> ran;
    // Posted first but run last: it needs two pumps, while the calls posted with 0 and 1 are both
    // due on the first and keep their order.
    q.PostAfterFrames(2, [&] { ran.push_back(2); });
    q.PostAfterFrames(0, [&] { ran.push_back(0); });  // never inside the posting call: the next pump
    q.PostAfterFrames(1, [&] { ran.push_back(1); });
    EXPECT_TRUE(ran.empty());
    q.Pump(0.1);
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
    q.Pump(0.2);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(q.pending(), 0u);
}

TEST(VendorCallQueueTest, CallPostedWhilePumpingWaitsForTheNextPump) {
    VendorCallQueue q;
    std::vector<int> ran;
    q.PostAfterFrames(1, [&] {
        ran.push_back(1);
        // Posts to the queue while it is running calls. Were the new call run in the same pump,
        // one that keeps posting itself would never let the pump end.
        q.PostAfterFrames(0, [&] { ran.push_back(2); });
    });
    q.Pump(0);
    EXPECT_EQ(ran, (std::vector<int>{1}));
    q.Pump(0);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

TEST(VendorCallQueueTest, SecondsCountFromThePostAndNeedALaterPump) {
    VendorCallQueue q;
    q.Pump(10.0);
    bool ran = false;
    // Pump takes a point in time, not a step. Posted at 10.0, the call is due at 10.5: 10.4 is too
    // early and exactly 10.5 is enough.
    q.PostAfterSeconds(0.5, [&] { ran = true; });
    q.Pump(10.4);
    EXPECT_FALSE(ran);
    q.Pump(10.5);
    EXPECT_TRUE(ran);

    bool zero = false;
    q.PostAfterSeconds(0, [&] { zero = true; });
    EXPECT_FALSE(zero);
    // The clock has not moved since the last pump. A delay of zero needs another pump, not a later
    // time.
    q.Pump(10.5);
    EXPECT_TRUE(zero);
}

TEST(VendorOptionsTest, SplitsKeysValuesAndBareSwitches) {
    // Spaces around keys and values are dropped but the one inside "Mock Net" stays, and the empty
    // piece between the two commas is skipped, which leaves three options.
    auto o = ParseVendorOptions(" fill=0.5 ,never-ready,, network = Mock Net ");
    ASSERT_EQ(o.size(), 3u);
    EXPECT_EQ(o[0].key, "fill");
    EXPECT_EQ(o[0].value, "0.5");
    EXPECT_TRUE(o[0].hasValue);
    EXPECT_EQ(o[1].key, "never-ready");
    EXPECT_FALSE(o[1].hasValue);
    EXPECT_EQ(o[2].key, "network");
    EXPECT_EQ(o[2].value, "Mock Net");

    double d = 0;
    int i = 0;
    bool b = false;
    EXPECT_TRUE(ParseVendorNumber("0.25", d));
    EXPECT_DOUBLE_EQ(d, 0.25);
    // The whole text has to be a number; a valid beginning is not enough.
    EXPECT_FALSE(ParseVendorNumber("0.25s", d));
    EXPECT_FALSE(ParseVendorInt("", i));
    EXPECT_FALSE(ParseVendorInt("3.5", i));
    EXPECT_TRUE(ParseVendorBool("OFF", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(ParseVendorBool("maybe", b));
}
