/*
 * Checks the duration text, whose hours appear from 3600 seconds and wrap after 24.
 */
#include <gtest/gtest.h>

#include "records/record_list_texts.h"

TEST(DurationText, HoursOnlyFromOneHour) {
    EXPECT_EQ(DurationText(0), "00:00");
    EXPECT_EQ(DurationText(3599), "59:59");
    EXPECT_EQ(DurationText(3600), "01:00:00");
    EXPECT_EQ(DurationText(90000), "01:00:00");
}
