// Memory images to records: crafted images with known layouts, sound and damaged.
#include <gtest/gtest.h>

#include <wx/init.h>

#include "crafted_image.h"
#include "meter/memory_image.h"

namespace {

// FillSamples gives each sample its own index in the sample area as flow. The first flow therefore
// shows where a record began: 30 means 30 samples, or 90 bytes, past the settings block.
struct Expected {
    const char* title;
    int samples;
    float firstFlow; // flow of the record's first sample (raw, l/min)
};

// Decodes the whole image at once. The firmware version comes from the image, so that the decoder
// picks the same block length the image was built with.
MemoryDecodeResult Decode(const CraftedImage& image, int flowUnit = 0) {
    return DecodeMemoryImage(image.bytes, image.Firmware(), flowUnit);
}

// Compares in the order the decoder returns, newest event first. The size check comes before any
// indexing, but a failed ASSERT leaves only this helper and the calling test goes on.
void ExpectRecords(const MemoryDecodeResult& r, const std::vector<Expected>& expected) {
    ASSERT_EQ(r.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_EQ(r.records[i].GetTitle(), expected[i].title);
        EXPECT_EQ(r.records[i].SampleCount(), expected[i].samples);
        // An event without samples is still a record, but it has no first flow to look at.
        if (expected[i].samples > 0) {
            EXPECT_EQ(r.records[i].GetFlows()[0], expected[i].firstFlow);
        }
    }
}

// The table stores only where each event ends. An event begins where the next older one ended, and
// the oldest begins right after the settings block.
TEST(MemoryImage, SoundLayouts) {
    struct Case {
        const char* name;
        bool longBlock;
        std::vector<std::uint32_t> ends; // newest first, relative to the block's end
        std::vector<Expected> records;
    };
    // With ends 300, 90 and 30 the newest event has (300 - 90) / 3 = 70 samples and starts at
    // sample 30. Two equal ends make an empty record, which is kept so that the numbering has no
    // hole. Bytes past the last whole sample are ignored: 62 - 30 = 32 bytes give 10 samples.
    const std::vector<Case> cases = {
        {"three events, long block",
         true,
         {300, 90, 30},
         {{"Memorija 3", 70, 30}, {"Memorija 2", 20, 10}, {"Memorija 1", 10, 0}}},
        {"three events, short block",
         false,
         {300, 90, 30},
         {{"Memorija 3", 70, 30}, {"Memorija 2", 20, 10}, {"Memorija 1", 10, 0}}},
        {"equal end addresses",
         true,
         {60, 30, 30},
         {{"Memorija 3", 10, 10}, {"Memorija 2", 0, 0}, {"Memorija 1", 10, 0}}},
        {"two bytes past a whole sample", true, {62, 30}, {{"Memorija 2", 10, 10}, {"Memorija 1", 10, 0}}},
        {"one byte past a whole sample", false, {61, 30}, {{"Memorija 2", 10, 10}, {"Memorija 1", 10, 0}}},
        {"no events", true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftedImage image(c.longBlock);
        std::vector<std::uint32_t> ends;
        // The block is 41 bytes in the long form and 21 in the short one. Offsets from its end let
        // the same figures serve for both.
        for (std::uint32_t e : c.ends) ends.push_back(static_cast<std::uint32_t>(image.blockLength) + e);
        image.Events(ends);
        image.FillSamples(ends.empty() ? 0 : ends[0]);
        const MemoryDecodeResult r = Decode(image);
        EXPECT_FALSE(r.Damaged()) << DamagedTableText(r).utf8_string();
        EXPECT_TRUE(DamagedTableText(r).empty());
        ExpectRecords(r, c.records);
        for (std::size_t i = 0; i < r.records.size(); ++i) {
            // The short block has no serial number, so its records carry 0.
            EXPECT_EQ(r.records[i].GetSerialNumber(), c.longBlock ? 4321 : 0);
            EXPECT_EQ(r.records[i].GetMemoryEndAddress(), ends[i]);
            EXPECT_EQ(r.records[i].GetSampleIntervalMs(), 1000);
            EXPECT_EQ(r.records[i].GetMetricUnits(), 1);
            EXPECT_EQ(r.records[i].GetPressureUnit(), 'p');
            if (r.records[i].SampleCount() > 0) {
                // A sample is stamped with the end of its interval, so the first one lies at 1 s
                // and not at 0.
                EXPECT_EQ(r.records[i].GetTimes()[0], 1.0f);
            }
        }
    }
}

TEST(MemoryImage, SampleBitsAndFlowUnit) {
    CraftedImage image;
    // Two samples of three bytes follow the 41-byte block, so the event ends at 47.
    image.Events({41 + 6});
    // With all 24 bits set both fields reach their maximum: 14 bits of flow give 16383 and 10 bits
    // of pressure give 1023.
    image.bytes[41] = image.bytes[42] = image.bytes[43] = 0xFF;
    // The single bit set in the middle byte belongs to the pressure, where it is worth 256, and
    // must not leak into the flow. This pins down how the two fields share that byte.
    image.bytes[44] = 0x00, image.bytes[45] = 0x40, image.bytes[46] = 0x00;
    const MemoryDecodeResult r = Decode(image, 2);
    ASSERT_EQ(r.records.size(), 1u);
    const Storage& s = r.records[0];
    EXPECT_EQ(s.GetFlowUnit(), 2);
    // One l/min is 60 litres an hour, or 0.06 m3/h. The conversion applies to the flow series,
    // while the volume further down is still worked out in l/min.
    EXPECT_FLOAT_EQ(s.GetFlows()[0], 16383 * 0.06f);
    EXPECT_FLOAT_EQ(s.GetPressures()[0], 1023);
    EXPECT_FLOAT_EQ(s.GetFlows()[1], 0);
    EXPECT_FLOAT_EQ(s.GetPressures()[1], 256);
    // m3 accumulated from the raw flow: 16383 l/min for one second.
    EXPECT_FLOAT_EQ(s.GetVolumes()[0], 16383 / 60000.0f);
}

// Each byte holds two decimal digits, so 0x59 is 59 and not 89. Day and hour are written without a
// leading zero, month, minute and second with two digits, and the year counts from 2000.
TEST(MemoryImage, DateTexts) {
    struct Case {
        std::uint8_t sec, min, hour, day, month, year;
        const char* text;
    };
    for (const Case& c : {Case{0x03, 0x07, 0x09, 0x05, 0x06, 0x11, "5/06/2011 9:07:03"},
                          Case{0x59, 0x30, 0x14, 0x31, 0x12, 0x09, "31/12/2009 14:30:59"},
                          Case{0x00, 0x00, 0x00, 0x01, 0x01, 0x24, "1/01/2024 0:00:00"}}) {
        CraftedImage image;
        // The entry is written by hand because the test needs to choose the date bytes. Its end,
        // 41 + 3, makes an event of one sample.
        image.Count(1);
        image.Entry(1, 0, 41 + 3, c.sec, c.min, c.hour, c.day, c.month, c.year);
        const MemoryDecodeResult r = Decode(image);
        ASSERT_EQ(r.records.size(), 1u);
        EXPECT_EQ(r.records[0].GetDateTimeText(), c.text);
    }
}

// A bad entry costs no more than its own event. The others keep their numbers and samples, and the
// text names the event that was left out or came back empty.
TEST(MemoryImage, DamagedTablesKeepEverySoundEvent) {
    const std::uint32_t L = 41;
    // The table grows down from 0x1FFFF with nine bytes an entry, so three entries start at
    // 0x1FFE4. An event may end exactly there, but not one byte further.
    const std::uint32_t top3 = 0x1FFFF - 27; // table start with three entries
    struct Case {
        const char* name;
        std::vector<std::uint32_t> ends; // newest first, absolute
        std::vector<Expected> records;
        const char* message; // part of the text
    };
    // An end must lie above the block, no higher than the table, and not beyond the newest sound
    // end. A rejected event is skipped when the starts are worked out: with ends L + 60, L + 90
    // and L + 15 the newest begins at L + 15 and gets 45 / 3 = 15 samples. An end that falls back
    // behind an older one gives an empty record, and the following event starts from the higher of
    // the two, so no sample is read twice.
    const std::vector<Case> cases = {
        {"newest end not above the block",
         {L, L + 30, L + 15},
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "Memorija 3 (0x00029)"},
        {"newest end below the block",
         {3, L + 30, L + 15},
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "Nisu učitani"},
        {"newest end inside the table",
         {top3 + 1, L + 30, L + 15},
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "Memorija 3 (0x1FFE5)"},
        {"newest end beyond the memory",
         {0xFFFFFF, L + 30, L + 15},
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "Memorija 3 (0xFFFFFF)"},
        {"newest end reaching the table is sound",
         {top3, L + 30, L + 15},
         {{"Memorija 3", static_cast<int>((top3 - L - 30) / 3), 10},
          {"Memorija 2", 5, 5},
          {"Memorija 1", 5, 0}},
         nullptr},
        {"middle end beyond the newest",
         {L + 60, L + 90, L + 15},
         {{"Memorija 3", 15, 5}, {"Memorija 1", 5, 0}},
         "Memorija 2 (0x00083)"},
        {"oldest end beyond the newest",
         {L + 60, L + 30, L + 90},
         {{"Memorija 3", 10, 10}, {"Memorija 2", 10, 0}},
         "Memorija 1"},
        {"end before the previous end",
         {L + 60, L + 15, L + 30},
         {{"Memorija 3", 10, 10}, {"Memorija 2", 0, 0}, {"Memorija 1", 10, 0}},
         "Učitani bez uzoraka"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftedImage image;
        image.Events(c.ends);
        // The sample area is filled right up to the table, so no case here can also be reported
        // for pointing into erased memory.
        image.FillSamples(top3);
        const MemoryDecodeResult r = Decode(image);
        ExpectRecords(r, c.records);
        EXPECT_FALSE(r.tableNotFound);
        const std::string text = DamagedTableText(r).utf8_string();
        // A null message marks the case that must pass as sound.
        if (c.message == nullptr) {
            EXPECT_FALSE(r.Damaged()) << text;
        } else {
            EXPECT_TRUE(r.Damaged());
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            EXPECT_NE(text.find("Ostali događaji su učitani."), std::string::npos) << text;
        }
    }
}

TEST(MemoryImage, AnEventCountWhoseTableCannotFitReadsNothing) {
    // Between the block and 0x1FFFF there are 131030 bytes, enough for 14558 entries of nine
    // bytes. One more would need 131031 and run into the block.
    const std::uint16_t fits = (0x1FFFF - 41) / 9;
    EXPECT_TRUE(TableAddress(fits, 41).has_value());
    EXPECT_FALSE(TableAddress(fits + 1, 41).has_value());
    // The table then starts at 49, eight bytes above the end of the block.
    EXPECT_EQ(*TableAddress(fits, 41), 0x1FFFFu - 9u * fits);
    // The first count past the limit is tried together with 0xFFFF, which is what an erased count
    // reads as.
    for (std::uint16_t n : {static_cast<std::uint16_t>(fits + 1), std::uint16_t{0xFFFF}}) {
        CraftedImage image;
        image.Count(n);
        const MemoryDecodeResult r = Decode(image);
        EXPECT_TRUE(r.tableNotFound);
        EXPECT_TRUE(r.records.empty());
        EXPECT_EQ(DamagedTableText(r).utf8_string(), "Memorija uređaja je oštećena: broj događaja (" +
                                                         std::to_string(n) +
                                                         ") ne stane u memoriju. Ništa nije učitano.");
    }
    // The largest count that fits, over erased memory: every entry is out of range.
    CraftedImage image;
    image.Count(fits);
    const MemoryDecodeResult r = Decode(image);
    // The count itself is possible, so the table is found and each erased entry is reported as a
    // problem of its own.
    EXPECT_FALSE(r.tableNotFound);
    EXPECT_TRUE(r.records.empty());
    EXPECT_EQ(r.problems.size(), fits);
    // The message names a few of them and counts the rest.
    const std::string text = DamagedTableText(r).utf8_string();
    EXPECT_NE(text.find("Memorija 14558 (0xFFFFFF), Memorija 14557 (0xFFFFFF)"), std::string::npos)
        << text.substr(0, 300);
    // Ten events are named and the remaining 14548 appear as a number. Without that limit the
    // message would grow with the count.
    EXPECT_NE(text.find(" i još " + std::to_string(fits - 10) + ". Ništa nije učitano."), std::string::npos);
    EXPECT_LT(text.size(), 500u);
}

TEST(MemoryImage, OldestEndOffTheSampleGridIsDamagedButDecoded) {
    // Samples start right after the block, so the oldest event must end a
    // whole number of samples past it; one byte more means the block length
    // does not fit this table.
    CraftedImage image(false);
    // 31 bytes are ten samples and one byte over. Off the grid is harmless at the end of a newer
    // event, but this one is also the oldest, which is the one that checks the block length.
    image.Events({21 + 31});
    image.FillSamples(21 + 31);
    const MemoryDecodeResult r = Decode(image);
    // The flag is a warning about the whole reading, so the record is still returned with its ten
    // whole samples.
    EXPECT_TRUE(r.misaligned);
    EXPECT_TRUE(r.Damaged());
    ExpectRecords(r, {{"Memorija 1", 10, 0}});
    EXPECT_EQ(DamagedTableText(r).utf8_string(),
              "Tablica sadržaja u memoriji uređaja je oštećena. Najstariji događaj ne završava na granici "
              "uzorka (0x00034): uzorci možda nisu pravilno pročitani. Ostali događaji su učitani.");
}

TEST(MemoryImage, AnErasedOrShortImageIsNoCrash) {
    // The erased count reads as 0xFFFF, far more entries than the memory can hold, so this ends as
    // a missing table and not as thousands of bad events.
    const std::vector<std::uint8_t> erased(0x20000, 0xFF);
    EXPECT_TRUE(DecodeMemoryImage(erased, 0x0403, 0).tableNotFound);
    // No event counted over samples that are not erased: the count is lost.
    const std::vector<std::uint8_t> zeros(100, 0);
    const MemoryDecodeResult r = DecodeMemoryImage(zeros, 0x0403, 0);
    EXPECT_TRUE(r.unlistedSamples);
    EXPECT_TRUE(r.records.empty());
}

TEST(MemoryImage, SpansShorterThanTheTableClaimsAreNotOverrun) {
    CraftedImage image;
    image.Events({41 + 300, 41 + 30});
    image.FillSamples(41 + 300);
    // This is a view into the image's bytes, not a copy, so the image has to outlive it.
    const std::span<const std::uint8_t> all(image.bytes);
    // The caller read only part of the sample area.
    const std::vector<std::uint8_t> samples(all.begin() + 41, all.begin() + 41 + 60);
    // The sample span begins right after the block, so table addresses must be reduced by 41
    // before they index it. It holds 60 bytes, or 20 samples: the older event takes its 10, and
    // the newer one, which claims 90, gets the 10 that are left. The table span is the 18 bytes of
    // two entries.
    const MemoryDecodeResult r = DecodeMemoryImage(all.first(41), all.subspan(0x1FFFF - 18, 18), samples, 0);
    ExpectRecords(r, {{"Memorija 2", 10, 10}, {"Memorija 1", 10, 0}});
    // A table shorter than the count says is no table.
    EXPECT_TRUE(DecodeMemoryImage(all.first(41), all.subspan(0x1FFFF - 9, 9), samples, 0).tableNotFound);
}

TEST(MemoryImage, ErasedFlashWhereSamplesOrDatesShouldBeIsDamage) {
    // This must stay a constant known at compile time. The lambdas below use it without capturing
    // it, and a lambda with a capture would not convert to the plain function pointer in Case.
    const std::uint32_t L = 41;
    struct Case {
        const char* name;
        void (*craft)(CraftedImage&);
        bool damaged;
        std::vector<Expected> records;
        const char* message; // part of the text
    };
    const std::vector<Case> cases = {
        {"no event over an erased sample area", [](CraftedImage& m) { m.Count(0); }, false, {}, nullptr},
        {"no event over a used sample area",
         [](CraftedImage& m) {
             // A count of 0 is believable only while the sample area is still erased. With samples
             // present, the count must have been lost.
             m.Count(0);
             m.FillSamples(L + 30);
         },
         true,
         {},
         "broj događaja je 0, ali memorija uzoraka nije prazna"},
        {"newest end moved into erased memory",
         [](CraftedImage& m) {
             // The newest end claims 1005 samples, but memory is written only up to L + 30. The 5
             // written samples are kept and the erased rest is cut off, not returned as full-scale
             // readings.
             m.Events({L + 30 + 3000, L + 15});
             m.FillSamples(L + 30);
         },
         true,
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "izbrisanoj memoriji): Memorija 2 (0x00BFF)"},
        {"one saturated sample is a reading",
         [](CraftedImage& m) {
             // One sample with all bits set looks the same as three erased bytes. Alone at the end
             // of an event it counts as a real full-scale reading, so the event keeps all 5
             // samples.
             m.Events({L + 30, L + 15});
             m.FillSamples(L + 30);
             m.Sample(L + 27, 0xFFFF, 0xFFFF);
         },
         false,
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         nullptr},
        {"an erased date",
         [](CraftedImage& m) {
             m.Events({L + 30, L + 15});
             // This overwrites entry 0, the newest, which Events has just written, and so has to
             // come after it. Its end address stays good, so the samples are still loaded and only
             // the date is reported.
             m.Entry(2, 0, L + 30, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF);
             m.FillSamples(L + 30);
         },
         true,
         {{"Memorija 2", 5, 5}, {"Memorija 1", 5, 0}},
         "izbrisanim datumom: Memorija 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CraftedImage image;
        c.craft(image);
        const MemoryDecodeResult r = Decode(image);
        EXPECT_EQ(r.Damaged(), c.damaged);
        ExpectRecords(r, c.records);
        const std::string text = DamagedTableText(r).utf8_string();
        if (c.message) {
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
        }
    }
}

} // namespace
