#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "settings/app_settings.h"
#include "device/pelk_usb.h"
#include "meter/memory_image.h"

// The download without a window: firmware word, settings block, table of
// contents and sample area from the meter, decoded into records. Used by the
// main window's download button and by pmxflow-cli download.
enum class DownloadStatus {
    Ok,
    FirmwareReadFailed, // the firmware word (and so the layout) is unknown                 // records hold
                        // every sound event (see decoded.problems)
    SettingsReadFailed, // the settings block could not be read
    TableUnusable,      // no sound event in the table (or its count cannot be right): nothing to keep
    TableReadFailed,
    SamplesReadFailed,
};

struct DownloadProgress {
    std::function<void(unsigned eventCount)> started; // once the block is read and n is known
    // The bytes of meter memory read so far, of total (known once the table
    // is read; until then the block and the table).
    std::function<void(std::size_t bytesRead, std::size_t total)> read;
};

struct MeterDownload {
    DownloadStatus status = DownloadStatus::SettingsReadFailed;
    std::uint16_t firmwareWord = 0;
    MemoryDecodeResult decoded;
    // The newest table entry as read (empty without events): the erase
    // checks that the meter still holds what was downloaded.
    std::vector<std::uint8_t> newestEntry;

    bool ReadFailed() const {
        return status == DownloadStatus::FirmwareReadFailed || status == DownloadStatus::SettingsReadFailed ||
               status == DownloadStatus::TableReadFailed || status == DownloadStatus::SamplesReadFailed;
    }
};

// settings takes the firmware word at once and the block's values as soon as
// the block is read (also when a later read fails); the records are in the
// flow unit settings selects after that, or in flowUnit when given (the
// user's own choice wins over the block's).
MeterDownload DownloadMeterMemory(PelkUSB& usb, AppSettings& settings, const DownloadProgress& progress = {},
                                  std::optional<int> flowUnit = std::nullopt);

// An erase is believed only when the meter's event count reads back as 0.
enum class EraseCheck {
    Erased,
    EraseFailed, // the meter did not take the erase (ReadErrorCode tells more)
    NotErased,   // it answered, but still counts events
    Unconfirmed, // the count could not be read back: the events may still be there
};
// EraseMemory, then the event count read back (eventsLeft: what it reads).
EraseCheck EraseAndReadBack(PelkUSB& usb, std::uint16_t* eventsLeft = nullptr);

// The meter's event count (it sits in the short block, whatever the
// firmware); none when the meter does not answer.
std::optional<std::uint16_t> ReadEventCount(PelkUSB& usb);

// Read again now, the meter's event count and newest table entry against a
// download's: Same when they are still the ones the download saw.
enum class MeterContents { Same, Changed, ReadFailed };
MeterContents MeterHoldsTheDownload(PelkUSB& usb, const MeterDownload& download);

enum class EraseAfterDownloadStatus {
    Erased,
    Damaged,      // the download was not whole: what it missed may only be on the meter
    MeterChanged, // the event count or the newest entry differ from the download's
    CheckFailed,  // the meter could not be read again
    EraseFailed,  // the meter did not take the erase (ReadErrorCode tells more)
    NotErased,    // the erase was taken, but the meter still counts events
    Unconfirmed,  // the count could not be read back after the erase
};
// Erases the meter only when the download was sound and, read again just
// before, the meter's event count and newest table entry are still the ones
// the download saw (logging may have added an event since); then reads the
// count back.
EraseAfterDownloadStatus EraseAfterDownload(PelkUSB& usb, const MeterDownload& download,
                                            std::uint16_t* eventsLeft = nullptr);
