#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>
#include <wx/string.h>

#include "device/settings_block.h"
#include "records/storage.h"

// The meter's memory as the download reads it: the settings block at 0, the
// samples of every event back to back from the end of the block, and a table
// of contents of 9-byte entries that grows down from 0x1FFFF (newest entry at
// the lowest address).
constexpr std::size_t kMemoryImageSize = 0x20000;
constexpr std::uint32_t kEventTableTop = 0x1FFFF; // the table ends just below this byte
constexpr std::uint32_t kTableEntryLength = 9;
constexpr std::uint32_t kSampleLength = 3;

struct EventEntry {
    // BCD, as the meter stores them.
    std::uint8_t seconds = 0;
    std::uint8_t minutes = 0;
    std::uint8_t hours = 0;
    std::uint8_t day = 0;
    std::uint8_t month = 0;
    std::uint8_t year = 0;
    std::uint32_t endAddress = 0; // just past the event's last sample byte
};
EventEntry DecodeEventEntry(const std::uint8_t* bytes);
// "5/06/2011 9:07:03": day and hour without a leading zero.
wxString EventDateTimeText(const EventEntry& entry);

// The lowest address of the table of n entries, or none when the table would
// not fit between the settings block and 0x1FFFF (a damaged event count).
std::optional<std::uint32_t> TableAddress(std::uint16_t eventCount, std::size_t blockLength);

// What is wrong with one table entry. Entry indexes count from the lowest
// address: 0 is the newest event.
struct EventProblem {
    enum Kind {
        EndOutOfRange,  // below the sample area or beyond the newest event's end (or the table): dropped
        EndBeforeStart, // before the previous event's end: kept without samples
        ErasedSamples,  // ends in erased flash (a run of FF FF FF): kept without that run
        ErasedDate,     // its date is erased flash: kept
    };
    Kind kind = EndOutOfRange;
    std::uint32_t entryIndex = 0;
    std::uint32_t title = 0; // the n of "Memorija n"
    std::uint32_t endAddress = 0;
};

// The checked table: which entries are sound and how far the sample area
// reaches. Every address it gives lies inside the memory.
struct TableCheck {
    std::uint32_t sampleAreaEnd = 0; // the sample area is blockLength .. sampleAreaEnd - 1
    std::vector<bool> kept;          // per entry
    std::vector<EventProblem> problems;
};
// table holds n whole entries (a trailing partial entry is ignored).
TableCheck CheckTable(std::span<const std::uint8_t> table, std::size_t blockLength);

struct MemoryDecodeResult {
    std::vector<Storage> records; // newest first, as the record list shows them
    std::vector<EventProblem> problems;
    bool tableNotFound = false; // the event count cannot be right: nothing decoded
    // No event is counted, yet the sample area's first bytes are not erased:
    // the count itself is damaged.
    bool unlistedSamples = false;
    // The oldest event's end is not a whole number of samples past the
    // block: the layout (block length) does not fit the table.
    bool misaligned = false;
    std::uint32_t oldestEnd = 0;
    std::uint16_t eventCount = 0;
    int sampleIntervalMs = 0;

    bool Damaged() const { return tableNotFound || unlistedSamples || misaligned || !problems.empty(); }
};

// A run of this many erased-flash samples ends no real event (one alone is a
// legal saturated reading).
constexpr std::size_t kErasedRunDamage = 8;
// What is read of the sample area when no event is counted, to tell an empty
// meter from a damaged count.
constexpr std::size_t kUnlistedProbeLength = 128;

// Turns the block (21 or 41 bytes), the table of contents and the sample area
// (its byte 0 is memory address blockLength; with no event, its first
// kUnlistedProbeLength bytes) into records in flowUnit. Nothing
// outside the three spans is read, whatever the table says. perEvent, when
// given, is called once per event while the records are built and once per
// event while their samples are added.
MemoryDecodeResult DecodeMemoryImage(std::span<const std::uint8_t> block, std::span<const std::uint8_t> table,
                                     std::span<const std::uint8_t> samples, int flowUnit,
                                     const std::function<void()>& perEvent = {});
// The same from a whole 131,072-byte image; the firmware word decides the
// block length. A shorter image is treated as erased (0xFF) beyond its end.
MemoryDecodeResult DecodeMemoryImage(std::span<const std::uint8_t> image, std::uint16_t firmwareWord,
                                     int flowUnit);

// One message for the user when the download was damaged; empty otherwise.
wxString DamagedTableText(const MemoryDecodeResult& result);
