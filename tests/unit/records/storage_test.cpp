#include <gtest/gtest.h>

#include "records/storage.h"

TEST(Storage, NewRecordIsEmpty) {
    Storage s("5/03/2010 14:31:00", 1000, 1, 0, 0, 3);
    EXPECT_EQ(s.GetTitle(), "3");
    EXPECT_EQ(s.SampleCount(), 0);
    EXPECT_EQ(s.TotalVolume(), 0.0f);
    EXPECT_TRUE(s.GetStartTime().IsValid());
    EXPECT_EQ(s.GetStartTime().GetDay(), 5);
    EXPECT_EQ(s.GetStartTime().GetMonth(), wxDateTime::Mar);
}
