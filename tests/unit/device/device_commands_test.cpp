/*
 * Runs the meter's commands against a simulated meter and compares the logged USB transfers with
 * the expected ones. A test attaches a meter, lets PelkUSB find it, plants faults where needed,
 * calls a command and reads the log through Trace(). Reading the log also empties it, so each
 * comparison covers only what happened since the last read. The later tests cover what a failure
 * leaves behind: the number of attempts, the error code, and the contents of the transfer buffer
 * that the calls share.
 */
#include <gtest/gtest.h>

#include <functional>

#include "device/device_replies.h"
#include "device/pelk_usb.h"
#include "standin_fixture.h"

using Commands = StandInTest;

// A log line holds request type, request, value, index, length and timeout, then the result. Type
// c0 reads from the meter and 40 writes to it; both are vendor requests.
TEST_F(Commands, SendTheRequestTable) {
    struct Case {
        const char* name;
        std::function<bool(PelkUSB&)> run;
        const char* transfers;
    };
    // The bytes travel in the value and index words, low byte first: 30 15 09 23 becomes value
    // 1530 and index 2309. The three date bytes 14 05 24 become 0514 and 0024.
    const std::uint8_t time[4] = {0x30, 0x15, 0x09, 0x23};
    const std::uint8_t date[3] = {0x14, 0x05, 0x24};
    const Case cases[] = {
        {"ReadErrorCode", [](PelkUSB& u) { return u.ReadErrorCode() == 0; },
         "ctrl c0 1 0000 0000 1 500 -> 1\n"},
        {"SetAutoLogging on", [](PelkUSB& u) { return u.SetAutoLogging(true); },
         "ctrl 40 3 0002 0000 1 500 -> 1\n"},
        {"SetAutoLogging off", [](PelkUSB& u) { return u.SetAutoLogging(false); },
         "ctrl 40 3 0000 0000 1 500 -> 1\n"},
        {"DownloadSettings", [](PelkUSB& u) { return u.DownloadSettings(0xF800, 'p'); },
         "ctrl 40 4 f800 0000 1 500 -> 1\nclose\nopen\nctrl 40 12 0070 0000 1 500 -> 1\n"},
        {"SetLogging start", [](PelkUSB& u) { return u.SetLogging(true); },
         "ctrl 40 5 0001 0000 1 500 -> 1\n"},
        {"SetLogging stop", [](PelkUSB& u) { return u.SetLogging(false); },
         "ctrl 40 5 0000 0000 1 500 -> 1\n"},
        {"EraseMemory", [](PelkUSB& u) { return u.EraseMemory(); }, "ctrl 40 13 0000 0000 1 500 -> 1\n"},
        {"ReadClock", [](PelkUSB& u) { return u.ReadClock() != nullptr; },
         "ctrl c0 26 0000 0000 8 500 -> 8\n"},
        {"SetClockTime", [&](PelkUSB& u) { return u.SetClockTime(time); },
         "ctrl 40 27 1530 2309 4 500 -> 4\n"},
        {"SetClockDate", [&](PelkUSB& u) { return u.SetClockDate(date); },
         "ctrl 40 28 0514 0024 4 500 -> 4\n"},
        {"ConfigureClock", [](PelkUSB& u) { return u.ConfigureClock(0x00, 0xAB); },
         "ctrl 40 29 ab00 0000 2 100 -> 2\n"},
        {"SetFlowOnThreshold", [](PelkUSB& u) { return u.SetFlowOnThreshold(10, 5); },
         "ctrl 40 30 000a 0005 4 500 -> 4\n"},
        {"SetFlowOffThreshold", [](PelkUSB& u) { return u.SetFlowOffThreshold(2, 20); },
         "ctrl 40 31 0002 0014 4 500 -> 4\n"},
        {"ReadStatus", [](PelkUSB& u) { return u.ReadStatus() != nullptr; },
         "ctrl c0 34 0000 0000 7 500 -> 7\n"},
        {"ReadFirmwareVersion", [](PelkUSB& u) { return u.ReadFirmwareVersion() != nullptr; },
         "ctrl c0 41 0000 0000 2 500 -> 2\n"},
    };
    AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log, so the transfers of FindDevice() do not count towards the first case.
        Trace();
        EXPECT_TRUE(c.run(usb));
        // Each command opens and closes the device itself. DownloadSettings closes and reopens it
        // between its two writes, the rate and then the letter ('p' is 0x70).
        EXPECT_EQ(Trace(), std::string("open\n") + c.transfers + "close\n");
    }
}

TEST_F(Commands, DownloadSettingsStopsWhenTheRateIsRefused) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    // Two stalls are needed, because a single one would be mended by the reset and the repeat.
    // After the second, request 12 must not go out, as the log below shows.
    Faults(meter, "on 4 times 2 stall");
    EXPECT_FALSE(usb.DownloadSettings(0xF800, 'p'));
    EXPECT_EQ(Trace(), "open\nctrl 40 4 f800 0000 1 500 -> -32\nctrl 00 9 0001 0000 0 100 -> 0\n"
                       "ctrl 40 4 f800 0000 1 500 -> -32\nclose\n");
}

TEST_F(Commands, ClockWritesHaveNoRepeat) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    const std::uint8_t time[4] = {0x00, 0x00, 0x12, 0x00};
    // One stall is enough here: if the write were repeated, the second attempt would succeed and
    // the call would return true.
    Faults(meter, "on 27 stall");
    EXPECT_FALSE(usb.SetClockTime(time)); // searches first: nothing was remembered
    EXPECT_EQ(
        Trace(),
        "open\nctrl 00 9 0001 0000 0 100 -> 0\nclose\nopen\nctrl 40 27 0000 0012 4 500 -> -32\nclose\n");
    meter.Unplug();
    EXPECT_FALSE(usb.SetClockTime(time));
    EXPECT_FALSE(usb.SetClockTime(time)); // forgotten, searched, none
    // Only the first call after the unplugging tries to open the meter. The second searches, finds
    // nothing and so logs nothing.
    EXPECT_EQ(Trace(), "open failed\n");
}

TEST_F(Commands, ErrorCodeComesFromTheMeter) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    // The refusal must cover the repeat too, or the erase would succeed on its second attempt.
    // Code 9 is then fetched by a separate request.
    Faults(meter, "on 13 times 2 refuse 9");
    EXPECT_FALSE(usb.EraseMemory());
    EXPECT_EQ(usb.ReadErrorCode(), 9);
    Faults(meter, "on 1 times 2 stall");
    // A result of 0 can therefore mean either that the meter reports 0 or that the code could not
    // be read.
    EXPECT_EQ(usb.ReadErrorCode(), 0); // the read failed
}

TEST_F(Commands, FailedVersionReadLeavesNoStaleWord) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    std::uint8_t out[8];
    ASSERT_TRUE(usb.ReadMemory(0, 8, out)); // leaves memory bytes in the buffer
    // Makes sure the buffer holds something other than zero, since otherwise the zero checks below
    // would prove nothing.
    ASSERT_NE(usb.Buffer()[1], 0);
    Faults(meter, "on 41 times 2 stall");
    EXPECT_EQ(usb.ReadFirmwareVersion(), nullptr);
    EXPECT_EQ(usb.Buffer()[0], 0);
    EXPECT_EQ(usb.Buffer()[1], 0);
}

TEST_F(Commands, ShortRepliesAreRepeatedAndNeverTakenForReplies) {
    // A reply that stops short of its fixed length would be decoded from the
    // bytes an earlier transfer left in the buffer: it fails the transfer,
    // which is repeated once after a reset like any failed transfer.
    struct Case {
        const char* name;
        int request;
        // Number of bytes that arrive, fewer than the request asks for.
        int bytes;
        std::function<bool(PelkUSB&)> replied;
    };
    const Case cases[] = {
        {"status 6 of 7", 34, 6, [](PelkUSB& u) { return u.ReadStatus() != nullptr; }},
        {"clock 7 of 8", 26, 7, [](PelkUSB& u) { return u.ReadClock() != nullptr; }},
        {"clock 1 of 8", 26, 1, [](PelkUSB& u) { return u.ReadClock() != nullptr; }},
        {"firmware 1 of 2", 41, 1, [](PelkUSB& u) { return u.ReadFirmwareVersion() != nullptr; }},
    };
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::uint8_t out[8];
        const std::string request = std::to_string(c.request);
        const std::string shortReply = " short " + std::to_string(c.bytes);
        ASSERT_TRUE(usb.ReadMemory(0, 8, out)); // stale bytes in the buffer
        Faults(meter, "on " + request + shortReply);
        Trace();
        EXPECT_TRUE(c.replied(usb)) << "the repeat answers whole";
        const std::string t = Trace();
        // Looks for the short result, the reset and the start of the same request, in direct
        // succession.
        EXPECT_NE(
            t.find("-> " + std::to_string(c.bytes) + "\nctrl 00 9 0001 0000 0 100 -> 0\nctrl c0 " + request),
            std::string::npos)
            << t;
        ASSERT_TRUE(usb.ReadMemory(0, 8, out));
        // The second short reply uses up the repeat, so the call has to report failure even though
        // bytes did arrive.
        Faults(meter, "on " + request + " times 2" + shortReply);
        EXPECT_FALSE(c.replied(usb)) << "short twice";
        // Both faults are spent by now, and the failure has not made the meter unusable.
        EXPECT_TRUE(c.replied(usb));
    }
    // The error code is one byte: an empty reply is no code.
    Faults(meter, "on 1 times 2 short 0");
    EXPECT_EQ(usb.ReadErrorCode(), 0);
}
