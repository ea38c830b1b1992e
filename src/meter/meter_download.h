#pragma once
#include <cstdint>
#include <functional>

#include "settings/app_settings.h"
#include "device/pelk_usb.h"
#include "meter/memory_image.h"

// The download without a window: firmware word, settings block, table of
// contents and sample area from the meter, decoded into records. Used by the
// main window's download button and by pmxflow-cli download.
enum class DownloadStatus {
    Ok,                 // records hold every sound event (see decoded.problems)
    SettingsReadFailed, // the settings block could not be read
    TableUnusable,      // no sound event in the table (or its count cannot be right): nothing to keep
    TableReadFailed,
    SamplesReadFailed,
};

struct DownloadProgress {
    std::function<void(unsigned eventCount)> started; // once the block is read and n is known
    std::function<void()> pulse;                      // after the table read and per event
};

struct MeterDownload {
    DownloadStatus status = DownloadStatus::SettingsReadFailed;
    std::uint16_t firmwareWord = 0;
    MemoryDecodeResult decoded;

    bool ReadFailed() const {
        return status == DownloadStatus::SettingsReadFailed || status == DownloadStatus::TableReadFailed ||
               status == DownloadStatus::SamplesReadFailed;
    }
};

// settings takes the firmware word at once and the block's values as soon as
// the block is read (also when a later read fails); the records are in the
// flow unit settings selects after that.
MeterDownload DownloadMeterMemory(PelkUSB& usb, AppSettings& settings, const DownloadProgress& progress = {});
