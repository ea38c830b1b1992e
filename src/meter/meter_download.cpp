#include "meter/meter_download.h"

#include <vector>

#include "device/device_replies.h"
#include "device/settings_block.h"

MeterDownload DownloadMeterMemory(PelkUSB& usb, AppSettings& settings, const DownloadProgress& progress) {
    MeterDownload download;
    const PelkUSB::TransferBuffer* version = usb.ReadFirmwareVersion();
    // A failed read counts as 0 and selects the short block.
    download.firmwareWord = version ? DecodeFirmwareVersion(*version).value_or(0) : 0;
    settings.firmwareVersion = download.firmwareWord;

    const std::size_t blockLength = SettingsBlockLength(download.firmwareWord);
    std::vector<std::uint8_t> block(blockLength);
    if (!usb.ReadMemory(0, block.size(), block.data())) {
        download.status = DownloadStatus::SettingsReadFailed;
        return download;
    }
    const SettingsBlock decoded = *DecodeSettingsBlock(block);
    settings = ApplySettingsBlock(settings, download.firmwareWord, decoded);

    const std::uint16_t n = decoded.eventCount;
    if (progress.started) progress.started(n);
    const std::optional<std::uint32_t> tableAt = TableAddress(n, blockLength);
    if (!tableAt) {
        download.status = DownloadStatus::TableUnusable;
        download.decoded = DecodeMemoryImage(block, {}, {}, settings.flowUnit);
        return download;
    }
    std::vector<std::uint8_t> table(std::size_t{kTableEntryLength} * n);
    if (!table.empty() && !usb.ReadMemory(*tableAt, table.size(), table.data())) {
        download.status = DownloadStatus::TableReadFailed;
        return download;
    }
    if (progress.pulse) progress.pulse();
    // Only as far as the sound entries reach, never into the table.
    const TableCheck check = CheckTable(table, blockLength);
    std::vector<std::uint8_t> samples(check.sampleAreaEnd - blockLength);
    if (!samples.empty() &&
        !usb.ReadMemory(static_cast<std::uint32_t>(blockLength), samples.size(), samples.data())) {
        download.status = DownloadStatus::SamplesReadFailed;
        return download;
    }
    download.decoded = DecodeMemoryImage(block, table, samples, settings.flowUnit, progress.pulse);
    // A table none of whose entries holds up replaces nothing.
    download.status = download.decoded.Damaged() && download.decoded.records.empty()
                          ? DownloadStatus::TableUnusable
                          : DownloadStatus::Ok;
    return download;
}
