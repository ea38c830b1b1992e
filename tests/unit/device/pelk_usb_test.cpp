/*
 * Checks how PelkUSB finds a meter, moves data and recovers from failures, using a simulated bus
 * and its transfer log. A search remembers a meter; later calls open that one, do their transfers
 * and close it. When the open fails, the meter is forgotten and the call fails, and the next call
 * searches again. Control transfers are repeated once after a reset, whereas memory and live reads
 * are not. Trace() empties the log as it returns it, so tests call it once after the set-up to
 * drop the search.
 */
#include <gtest/gtest.h>

#include "device/device_replies.h"
#include "device/pelk_usb.h"
#include "standin_fixture.h"

namespace {
// A search opens the meter, selects configuration 1 with the standard request 9, and closes it
// again. The same request serves as the reset between a failed transfer and its repeat.
const char kSearch[] = "open\nctrl 00 9 0001 0000 0 100 -> 0\nclose\n";
const char kVersion[] = "ctrl c0 41 0000 0000 2 500 -> 2\n";
} // namespace

using Transport = StandInTest;

TEST_F(Transport, SearchSelectsConfigurationAndCloses) {
    AddMeter(1);
    PelkUSB usb;
    EXPECT_TRUE(usb.FindDevice());
    EXPECT_EQ(Trace(), kSearch);
}

TEST_F(Transport, MemoryReadsInChunksOf128) {
    struct Case {
        std::uint32_t address;
        std::size_t length;
        const char* transfers;
    };
    // The value word holds the low 16 bits of the address. The index word holds the chunk length
    // in its high byte and the address bits above 16 in its low byte: 127 bytes at 0x1FF80 give
    // ff80 and 7f01. A chunk may run across a 64 KB boundary, as the one at 0xFFC0 does.
    const Case cases[] = {
        {0, 300,
         "ctrl c0 23 0000 8000 128 1000 -> 128\n"
         "ctrl c0 23 0080 8000 128 1000 -> 128\n"
         "ctrl c0 23 0100 2c00 44 1000 -> 44\n"},
        {0x1FF00, 255,
         "ctrl c0 23 ff00 8001 128 1000 -> 128\n"
         "ctrl c0 23 ff80 7f01 127 1000 -> 127\n"},
        {0x40, 128, "ctrl c0 23 0040 8000 128 1000 -> 128\n"},
        {0xFFC0, 100, "ctrl c0 23 ffc0 6400 100 1000 -> 100\n"},
        {0, 0, ""},
    };
    AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The extra byte at the end would show a write past the requested length.
        std::vector<std::uint8_t> out(c.length + 1, 0xEE);
        EXPECT_TRUE(usb.ReadMemory(c.address, c.length, out.data()));
        // A read of length 0 still opens and closes the device and succeeds without a transfer.
        EXPECT_EQ(Trace(), std::string("open\n") + c.transfers + "close\n");
        for (std::size_t i = 0; i < c.length; ++i) ASSERT_EQ(out[i], Pattern(c.address + i)) << i;
        EXPECT_EQ(out[c.length], 0xEE); // nothing past the length
    }
}

TEST_F(Transport, MemoryReadStopsAtAFailedOrShortChunk) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    std::vector<std::uint8_t> out(300, 0xEE);
    // The second chunk stalls: no repeat, no reset; the first chunk is kept.
    Faults(meter, "at 3 stall\n");
    EXPECT_FALSE(usb.ReadMemory(0, 300, out.data()));
    EXPECT_EQ(Trace(),
              "open\nctrl c0 23 0000 8000 128 1000 -> 128\nctrl c0 23 0080 8000 128 1000 -> -32\nclose\n");
    EXPECT_EQ(out[127], Pattern(127));
    EXPECT_EQ(out[128], 0xEE);
    // A chunk that comes back short would leave old bytes in place.
    Faults(meter, "on 23 short 100\n");
    // The first chunk brings 100 of its 128 bytes, so the read stops there and does not ask for
    // the rest.
    EXPECT_FALSE(usb.ReadMemory(0, 300, out.data()));
    EXPECT_EQ(Trace(), "open\nctrl c0 23 0000 8000 128 1000 -> 100\nclose\n");
}

TEST_F(Transport, RepeatsAFailedTransferOnceAfterAReset) {
    struct Case {
        const char* faults; // transfer 1 is the search's SET_CONFIGURATION
        int code;
        const char* trace;
    };
    // Transfer 2 is the request, 3 the reset and 4 the repeat. The result code tells which of them
    // ended the call, and in the last case a repeat that brings 0 of 2 bytes counts as failed.
    const Case cases[] = {
        {"at 2 fail 5", kUsbDone,
         "open\nctrl c0 41 0000 0000 2 500 -> -5\nctrl 00 9 0001 0000 0 100 -> 0\nctrl c0 41 0000 0000 2 500 "
         "-> 2\n"
         "close\n"},
        {"at 2 fail 5\nat 3 fail 19", kUsbResetFailed,
         "open\nctrl c0 41 0000 0000 2 500 -> -5\nctrl 00 9 0001 0000 0 100 -> -19\nclose\n"},
        {"at 2 stall\nat 4 short 0", kUsbRepeatFailed,
         "open\nctrl c0 41 0000 0000 2 500 -> -32\nctrl 00 9 0001 0000 0 100 -> 0\nctrl c0 41 0000 0000 2 "
         "500 -> 0\n"
         "close\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        // A fresh bus and meter restart the transfer count, on which the "at" numbers depend.
        standin::Bus::Get().Reset();
        SimulatedMeter& meter = AddMeter(1);
        Faults(meter, c.faults);
        PelkUSB usb;
        ASSERT_TRUE(usb.FindDevice());
        Trace();
        EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), c.code);
        EXPECT_EQ(Trace(), c.trace);
    }
}

TEST_F(Transport, NoMeterOpensNothing) {
    AddMeter(1);
    standin::Bus::Get().Reset(); // the busses are empty again
    // Some other device on the bus is passed over without being opened, so the log stays empty.
    standin::Bus::Get().AttachOther(1, 0x046D, 0xC52B);
    PelkUSB usb;
    EXPECT_FALSE(usb.FindDevice());
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbNoDevice);
    EXPECT_EQ(usb.ControlWrite(5, 1, 0, 1, 500), kUsbNoDevice);
    std::uint8_t out[4];
    EXPECT_FALSE(usb.ReadMemory(0, 4, out));
    EXPECT_EQ(usb.ReadLiveSamples(), nullptr);
    EXPECT_EQ(Trace(), "");
}

TEST_F(Transport, MeterPluggedInLaterIsFound) {
    PelkUSB usb;
    // Finding nothing is not remembered: the next call searches again and picks up the meter
    // attached in between.
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbNoDevice);
    AddMeter(1);
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbDone);
    EXPECT_EQ(Trace(), std::string(kSearch) + "open\n" + kVersion + "close\n");
}

TEST_F(Transport, UnpluggedMeterIsForgottenAndFoundAgain) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbDone);
    Trace();
    meter.Unplug();
    // The failed open does not start a search within the same call; it only drops the remembered
    // meter.
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbOpenFailed);
    EXPECT_EQ(Trace(), "open failed\n");
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbNoDevice); // forgotten: searched, none there
    std::uint8_t out[4];
    EXPECT_FALSE(usb.ReadMemory(0, 4, out));
    EXPECT_EQ(usb.ReadLiveSamples(), nullptr);
    EXPECT_EQ(Trace(), "");
    meter.Replug(); // back under a new device number
    EXPECT_EQ(usb.ControlRead(41, 0, 0, 2, 500), kUsbDone);
    EXPECT_EQ(Trace(), std::string(kSearch) + "open\n" + kVersion + "close\n");
}

TEST_F(Transport, MemoryAndLiveReadsForgetAnUnpluggedMeter) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    meter.Unplug();
    meter.Replug();
    std::uint8_t out[4];
    // The replugged meter is a new device, so the remembered one cannot be opened. This read fails
    // and forgets it, and the next one searches and succeeds. The live read below goes through the
    // same two steps.
    EXPECT_FALSE(usb.ReadMemory(0, 4, out));
    EXPECT_TRUE(usb.ReadMemory(0, 4, out));
    meter.Unplug();
    meter.Replug();
    EXPECT_EQ(usb.ReadLiveSamples(), nullptr);
    EXPECT_NE(usb.ReadLiveSamples(), nullptr);
}

TEST_F(Transport, TransferToAMeterGoneAfterTheOpenFails) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    // The meter vanishes during the first transfer after the search, when the open has already
    // succeeded. The reset then fails as well, so the result is a failed reset and not a failed
    // open.
    Faults(meter, "at 2 unplug");
    EXPECT_EQ(usb.ControlRead(34, 0, 0, 7, 500), kUsbResetFailed);
    EXPECT_EQ(Trace(), "open\nctrl c0 34 0000 0000 7 500 -> -19\nctrl 00 9 0001 0000 0 100 -> -19\nclose\n");
}

TEST_F(Transport, FirstMeterInBusOrderWins) {
    standin::Bus::Get().AttachOther(1, 0x046D, 0xC52B);
    // The meter on bus 2 is attached first, so bus order and not the order of attaching must
    // decide. Within bus 1 the one attached earlier wins.
    SimulatedMeter& second = AddMeter(2, 0x0402);
    SimulatedMeter& first = AddMeter(1, 0x0403);
    AddMeter(1, 0x0401); // same bus, attached later
    PelkUSB usb;
    const PelkUSB::TransferBuffer* reply = usb.ReadFirmwareVersion();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(DecodeFirmwareVersion(*reply), 0x0403);
    EXPECT_GT(first.TransferCount(), 0u);
    EXPECT_EQ(second.TransferCount(), 0u);
    // With the first one gone the next search takes the other meter on bus 1.
    first.Unplug();
    // This call fails on the remembered meter and forgets it; only the next one searches.
    EXPECT_EQ(usb.ReadFirmwareVersion(), nullptr);
    reply = usb.ReadFirmwareVersion();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(DecodeFirmwareVersion(*reply), 0x0401);
}

TEST_F(Transport, AnotherInstanceSearchingDoesNotLeaveADanglingDevice) {
    SimulatedMeter& meter = AddMeter(1);
    // Both instances end up remembering the same device record, which the replugging below makes
    // stale.
    PelkUSB mainWindow, dialog;
    ASSERT_TRUE(mainWindow.FindDevice());
    ASSERT_TRUE(dialog.FindDevice());
    meter.Unplug();
    meter.Replug();
    // The dialog fails once, then searches: libusb frees the old device record.
    EXPECT_EQ(dialog.ControlRead(41, 0, 0, 2, 500), kUsbOpenFailed);
    EXPECT_EQ(dialog.ControlRead(41, 0, 0, 2, 500), kUsbDone);
    // The main window's remembered record was freed: it is never touched (the
    // sanitizer build would see it). Unless the new record took its address,
    // the open counts as failed; either way the meter is used again after.
    const int first = mainWindow.ControlRead(41, 0, 0, 2, 500);
    EXPECT_TRUE(first == kUsbOpenFailed || first == kUsbDone) << first;
    EXPECT_EQ(mainWindow.ControlRead(41, 0, 0, 2, 500), kUsbDone);
}

TEST_F(Transport, RefusesLengthsPastTheBuffer) {
    AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    // The buffer holds 223 bytes, so 224 is the first length refused. The check comes before the
    // device is opened, which is why nothing is logged.
    EXPECT_EQ(usb.ControlRead(21, 0, 0, 224, 100), kUsbBadLength);
    EXPECT_EQ(usb.ControlWrite(5, 0, 0, 1000, 100), kUsbBadLength);
    EXPECT_EQ(Trace(), "");
}

TEST_F(Transport, LiveReadHasNoRepeat) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    Trace();
    Faults(meter, "on 21 fail 110\n");
    EXPECT_EQ(usb.ReadLiveSamples(), nullptr);
    // One failed transfer ends the read, with neither a reset nor a second attempt.
    EXPECT_EQ(Trace(), "open\nctrl c0 21 0000 0000 223 100 -> -110\nclose\n");
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    ASSERT_NE(reply, nullptr);
    // A meter that is not logging still sends all 223 bytes, with a count of 0.
    EXPECT_EQ((*reply)[0], 0); // not logging
    EXPECT_EQ(Trace(), "open\nctrl c0 21 0000 0000 223 100 -> 223\nclose\n");
}

TEST_F(Transport, LiveCountNeverClaimsBytesThatDidNotArrive) {
    SimulatedMeter& meter = AddMeter(1);
    PelkUSB usb;
    ASSERT_TRUE(usb.FindDevice());
    // Garbage claims 255 bytes, more than any reply holds: the claim stays
    // visible, so the reply is known for garbage and yields no sample.
    Faults(meter, "on 21 garbage\n");
    const PelkUSB::TransferBuffer* reply = usb.ReadLiveSamples();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ((*reply)[0], 255);
    EXPECT_TRUE(LiveReplyGarbled(*reply));
    EXPECT_TRUE(DecodeLiveReply(*reply).empty());
    // A reply cut short keeps old bytes behind it: they must not count.
    ASSERT_TRUE(usb.SetLogging(true));
    // Code 0x0700 is an interval of 63744/4096 s, about 15.6 s, so 200 s yield 12 samples, or 36
    // bytes.
    clock.Advance(200'000); // a dozen samples at this memory's rate code 0x0700
    Faults(meter, "on 21 short 4\n");
    reply = usb.ReadLiveSamples();
    ASSERT_NE(reply, nullptr);
    // Four bytes arrived, the count and three more, so the count is lowered to 3, which is one
    // sample.
    EXPECT_EQ((*reply)[0], 3);
    Faults(meter, "on 21 short 0\n");
    reply = usb.ReadLiveSamples();
    // Unlike the fixed-length replies, an empty live reply is no failure: it is returned with its
    // count set to 0.
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ((*reply)[0], 0);
}
