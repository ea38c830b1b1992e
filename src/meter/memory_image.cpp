/*
 * Turns the raw bytes of a meter's memory into Storage records and words the user's message about
 * any damage found on the way. The whole-image overload of DecodeMemoryImage pads the image,
 * locates the table and cuts out the sample area, then hands the spans to the other overload,
 * which builds the records. Both run CheckTable, the first to size the sample area and the second
 * to learn which entries to keep. Bad entries don't stop the decoding: they are collected as
 * EventProblem items in the result, which DamagedTableText turns into text.
 */
#include "meter/memory_image.h"

#include <algorithm>

#include "device/device_conversions.h"
#include "device/device_replies.h"

// Needs nine readable bytes at b. The date bytes are copied undecoded, and the end address is 24
// bits with the low byte first: 65 00 00 gives 0x65, or 101.
EventEntry DecodeEventEntry(const std::uint8_t* b) {
    EventEntry e;
    e.seconds = b[0];
    e.minutes = b[1];
    e.hours = b[2];
    e.day = b[3];
    e.month = b[4];
    e.year = b[5];
    e.endAddress = static_cast<std::uint32_t>(b[6] | (b[7] << 8) | (b[8] << 16));
    return e;
}

// BCD digits are hex digits, so %x prints them without conversion. Splitting a byte into its two
// nibbles keeps the leading zero: minutes 0x07 give "07", while hours 0x09, printed whole, give
// "9". An erased date doesn't fail here; it comes out as "ff".
wxString EventDateTimeText(const EventEntry& e) {
    return wxString::Format("%x/%x%x/20%x%x %x:%x%x:%x%x", e.day, e.month >> 4, e.month & 0x0F, e.year >> 4,
                            e.year & 0x0F, e.hours, e.minutes >> 4, e.minutes & 0x0F, e.seconds >> 4,
                            e.seconds & 0x0F);
}

// The block length is tested first because the subtraction in the second test is unsigned and
// would wrap for a longer block. Two events take 18 bytes, so their table starts at 0x1FFFF - 18 =
// 0x1FFED.
std::optional<std::uint32_t> TableAddress(std::uint16_t eventCount, std::size_t blockLength) {
    const std::uint64_t tableLength = std::uint64_t{kTableEntryLength} * eventCount;
    if (blockLength > kEventTableTop || tableLength > kEventTableTop - blockLength) return std::nullopt;
    return static_cast<std::uint32_t>(kEventTableTop - tableLength);
}

// Walks the entries from oldest to newest, because an event's start is known only as the highest
// kept end before it. An entry gets at most one problem here.
TableCheck CheckTable(std::span<const std::uint8_t> table, std::size_t blockLength) {
    const std::size_t n = table.size() / kTableEntryLength;
    // Clamped so that the unsigned subtractions from kEventTableTop below cannot wrap.
    const auto block = static_cast<std::uint32_t>(std::min<std::size_t>(blockLength, kEventTableTop));
    const std::uint64_t tableLength = std::uint64_t{kTableEntryLength} * n;
    // Samples may reach the table's lowest byte but never into it.
    const std::uint32_t tableStart = tableLength > kEventTableTop - block
                                         ? block
                                         : static_cast<std::uint32_t>(kEventTableTop - tableLength);

    TableCheck check;
    check.kept.assign(n, false);
    check.sampleAreaEnd = block;
    if (n == 0) return check;
    auto endOf = [&](std::size_t i) {
        return DecodeEventEntry(table.data() + kTableEntryLength * i).endAddress;
    };
    // Titles count from the oldest event: with n = 3, entry 0 is "Memorija 3" and entry 2 is
    // "Memorija 1".
    auto problem = [&](EventProblem::Kind kind, std::size_t i) {
        check.problems.push_back(
            {kind, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n - i), endOf(i)});
    };

    // The newest event's end bounds every other one; when it is unusable the
    // table's start does.
    const std::uint32_t newestEnd = endOf(0);
    // The newest end must lie past the block, while an older entry may end exactly at it and
    // simply has no samples.
    const bool newestSound = newestEnd > block && newestEnd <= tableStart;
    const std::uint32_t limit = newestSound ? newestEnd : tableStart;

    std::uint32_t start = block;
    // With a 41-byte block and ends 101, 71, 161 from oldest to newest, the second entry is
    // flagged and leaves start at 101, so the third covers 101 to 160, which is 20 samples. A
    // dropped entry doesn't move start either, so its bytes fall to the next kept event.
    for (std::size_t i = n; i-- > 0;) {
        const std::uint32_t end = endOf(i);
        const bool inRange = i == 0 ? newestSound : (end >= block && end <= limit);
        if (!inRange) {
            problem(EventProblem::EndOutOfRange, i);
            continue;
        }
        check.kept[i] = true;
        if (end < start)
            problem(EventProblem::EndBeforeStart, i); // kept, but without samples
        else
            start = end;
    }
    check.sampleAreaEnd = start;
    // Oldest first is how they were found; the message lists them newest first.
    std::sort(check.problems.begin(), check.problems.end(),
              [](const EventProblem& a, const EventProblem& b) { return a.entryIndex < b.entryIndex; });
    return check;
}

MemoryDecodeResult DecodeMemoryImage(std::span<const std::uint8_t> blockBytes,
                                     std::span<const std::uint8_t> table,
                                     std::span<const std::uint8_t> samples, int flowUnit,
                                     const std::function<void()>& perEvent) {
    MemoryDecodeResult result;
    const std::optional<SettingsBlock> decoded = DecodeSettingsBlock(blockBytes);
    if (!decoded) {
        result.tableNotFound = true;
        return result;
    }
    const SettingsBlock& block = *decoded;
    const std::size_t blockLength = block.isLong ? kLongSettingsBlockLength : kShortSettingsBlockLength;
    const std::uint16_t n = block.eventCount;
    result.eventCount = n;
    result.sampleIntervalMs = SampleRateCodeToMs(block.sampleRateCode);
    if (!TableAddress(n, blockLength) || table.size() < std::size_t{kTableEntryLength} * n) {
        result.tableNotFound = true;
        return result;
    }
    // Cut to exactly n entries, since CheckTable takes its count, and with it every index and
    // title, from the span's size.
    const TableCheck check = CheckTable(table.first(std::size_t{kTableEntryLength} * n), blockLength);
    result.problems = check.problems;
    if (n == 0) {
        result.unlistedSamples =
            std::any_of(samples.begin(), samples.end(), [](std::uint8_t b) { return b != 0xFF; });
        return result;
    }
    auto flag = [&](EventProblem::Kind kind, std::size_t i, std::uint32_t end) {
        result.problems.push_back(
            {kind, static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(n - i), end});
    };
    // Samples lie back to back from the end of the block, so the oldest
    // event ends a whole number of samples past it; otherwise the block
    // length does not belong to this table (a misread firmware word).
    if (n > 0) {
        result.oldestEnd = DecodeEventEntry(table.data() + kTableEntryLength * (n - 1)).endAddress;
        // An end at 101 fits a 41-byte block (60 bytes, 20 samples) but not a 21-byte one (80
        // bytes, remainder 2). The end of a dropped entry proves nothing, so it isn't tested.
        result.misaligned = check.kept[n - 1] && result.oldestEnd >= blockLength &&
                            (result.oldestEnd - blockLength) % kSampleLength != 0;
    }

    // Records newest first, numbered by their place in the table.
    std::vector<std::size_t> recordOf(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        // Called before the kept test, here and in the sample loop, so dropped entries count too:
        // n events give 2n calls.
        if (perEvent) perEvent();
        if (!check.kept[i]) continue;
        const EventEntry entry = DecodeEventEntry(table.data() + kTableEntryLength * i);
        const std::uint8_t* date = table.data() + kTableEntryLength * i;
        if (std::all_of(date, date + 6, [](std::uint8_t b) { return b == 0xFF; }))
            flag(EventProblem::ErasedDate, i, entry.endAddress);
        Storage record(EventDateTimeText(entry), result.sampleIntervalMs, block.MetricUnits() ? 1 : 0, 0,
                       flowUnit, static_cast<int>(i + 1));
        record.SetCalibration(block.pressureZero, block.pressureScale, block.pressureFineScale,
                              block.pressureUnit);
        record.SetTitle(wxString::Format("Memorija %u", static_cast<unsigned>(n - i)));
        record.SetSerialNumber(block.isLong ? block.serialNumber : 0);
        record.SetMemoryEndAddress(entry.endAddress);
        // Dropped entries leave gaps, so table index and record index drift apart: if entry 1 of 3
        // is dropped, entry 2 becomes record 1. An index also stays valid when the vector
        // reallocates, which a pointer would not.
        recordOf[i] = result.records.size();
        result.records.push_back(std::move(record));
    }

    // Samples oldest first: each event runs from the end of the one before.
    std::uint32_t start = static_cast<std::uint32_t>(blockLength);
    for (std::size_t i = n; i-- > 0;) {
        if (perEvent) perEvent();
        if (!check.kept[i]) continue;
        const std::uint32_t end = DecodeEventEntry(table.data() + kTableEntryLength * i).endAddress;
        // Must follow the same rule as CheckTable: an event flagged EndBeforeStart keeps its empty
        // record and start stays put.
        if (end < start) continue;
        const std::size_t from = start - blockLength;
        // Moved before the checks that can skip this event, so the next one starts at the right
        // address regardless. From here on, from holds the old start: with block 41, start 101 and
        // end 161, from is 60 and count is (161 - 41 - 60) / 3 = 20.
        start = end;
        std::size_t count = (end - blockLength - from) / kSampleLength;
        // The caller's sample area may be shorter than the table claims.
        if (from >= samples.size()) continue;
        count = std::min(count, (samples.size() - from) / kSampleLength);
        // Erased flash at the end is no measurement: the end points past
        // what was written.
        std::size_t erased = 0;
        while (erased < count) {
            const std::uint8_t* s = samples.data() + from + kSampleLength * (count - 1 - erased);
            if (s[0] != 0xFF || s[1] != 0xFF || s[2] != 0xFF) break;
            ++erased;
        }
        // Shorter runs stay in the record as readings. From kErasedRunDamage on the whole run is
        // cut, which can leave the record with no samples at all.
        if (erased >= kErasedRunDamage) {
            flag(EventProblem::ErasedSamples, i, end);
            count -= erased;
        }
        Storage& record = result.records[recordOf[i]];
        record.ReserveSamples(count);
        for (std::size_t k = 0; k < count; ++k) {
            const std::uint8_t* s = samples.data() + from + kSampleLength * k;
            const RawSample raw = DecodeRawSample(s[0], s[1], s[2]);
            record.AddRawSample(raw.flow, raw.pressure);
        }
    }
    return result;
}

MemoryDecodeResult DecodeMemoryImage(std::span<const std::uint8_t> image, std::uint16_t firmwareWord,
                                     int flowUnit) {
    // Copied and padded to full size so that every subspan below lies inside the buffer, however
    // short the image is.
    std::vector<std::uint8_t> memory(image.begin(), image.begin() + std::min(image.size(), kMemoryImageSize));
    memory.resize(kMemoryImageSize, 0xFF);
    const std::size_t blockLength = SettingsBlockLength(firmwareWord);
    const std::span<const std::uint8_t> all(memory);
    const std::span<const std::uint8_t> block = all.first(blockLength);
    // Read directly, low byte first, because the table must be located before the other overload
    // decodes the block.
    const std::uint16_t n = static_cast<std::uint16_t>(memory[2] | (memory[3] << 8));
    const std::optional<std::uint32_t> tableAt = TableAddress(n, blockLength);
    if (!tableAt) return DecodeMemoryImage(block, {}, {}, flowUnit);
    const std::span<const std::uint8_t> table = all.subspan(*tableAt, std::size_t{kTableEntryLength} * n);
    const TableCheck check = CheckTable(table, blockLength);
    // With no events sampleAreaEnd equals blockLength, which would leave nothing to probe for
    // unlisted samples. Otherwise it is never below blockLength, so the subtraction cannot wrap.
    const std::size_t sampleBytes = n == 0 ? kUnlistedProbeLength : check.sampleAreaEnd - blockLength;
    return DecodeMemoryImage(block, table, all.subspan(blockLength, sampleBytes), flowUnit);
}

wxString DamagedTableText(const MemoryDecodeResult& result) {
    if (result.tableNotFound)
        return wxString::Format(L"Memorija uređaja je oštećena: broj događaja (%u) ne stane u memoriju. "
                                L"Ništa nije učitano.",
                                static_cast<unsigned>(result.eventCount));
    if (result.unlistedSamples)
        return L"Memorija uređaja je oštećena: broj događaja je 0, ali memorija uzoraka nije prazna. "
               L"Ništa nije učitano.";
    if (!result.Damaged()) return wxString();
    // A wrecked table can name thousands of events; a few tell the story.
    constexpr unsigned kNamed = 10;
    // One list per kind, in the order of EventProblem::Kind.
    const wchar_t* const headings[] = {
        L" Nisu učitani (krajnja adresa izvan memorije uzoraka): ",
        L" Učitani bez uzoraka (krajnja adresa ispred početka): ",
        L" Učitani bez izbrisanih uzoraka na kraju (krajnja adresa u izbrisanoj memoriji): ",
        L" Učitani s izbrisanim datumom: ",
    };
    // Indexed by EventProblem::Kind: a new kind needs a heading in its place, larger arrays and a
    // higher loop bound below. One event can appear in two lists, for instance with an erased date
    // and erased samples.
    wxString lists[4];
    unsigned counts[4] = {};
    for (const EventProblem& p : result.problems) {
        wxString& list = lists[p.kind];
        // Counting goes on past the limit so that the remainder can be given: 13 problems of one
        // kind name ten and add " i još 3".
        if (++counts[p.kind] > kNamed) continue;
        if (!list.empty()) list += ", ";
        list += wxString::Format("Memorija %u (0x%05X)", p.title, p.endAddress);
    }
    wxString text = L"Tablica sadržaja u memoriji uređaja je oštećena.";
    for (int k = 0; k < 4; ++k) {
        if (lists[k].empty()) continue;
        if (counts[k] > kNamed) lists[k] += wxString::Format(L" i još %u", counts[k] - kNamed);
        text += headings[k] + lists[k] + ".";
    }
    if (result.misaligned)
        text += wxString::Format(L" Najstariji događaj ne završava na granici uzorka (0x%05X): "
                                 L"uzorci možda nisu pravilno pročitani.",
                                 result.oldestEnd);
    // At this point records is empty only when every entry was dropped, since any kept entry has a
    // record even without samples.
    text += result.records.empty() ? L" Ništa nije učitano." : L" Ostali događaji su učitani.";
    return text;
}
