/*
 * Reads a meter's memory in a fixed order, firmware word, settings block, table of contents and
 * sample area, because each step gives the length or address the next one needs. A read that fails
 * ends the download with a status of its own. The finished download then serves as the reference
 * for an erase: EraseAfterDownload has MeterHoldsTheDownload compare the meter with it, and goes
 * on to EraseAndReadBack, which judges by the event count read afterwards and not by the erase
 * command's answer alone.
 */
#include "meter/meter_download.h"

#include <algorithm>
#include <vector>

#include "device/device_replies.h"
#include "device/settings_block.h"

MeterDownload DownloadMeterMemory(PelkUSB& usb, AppSettings& settings, const DownloadProgress& progress,
                                  std::optional<int> flowUnit) {
    MeterDownload download;
    // The word decides the layout: guessed, a 41-byte meter would be read
    // with the 21-byte block and every sample shifted. Not read, no download.
    const PelkUSB::TransferBuffer* version = usb.ReadFirmwareVersion();
    const std::optional<std::uint16_t> word = version ? DecodeFirmwareVersion(*version) : std::nullopt;
    if (!word) {
        download.status = DownloadStatus::FirmwareReadFailed;
        return download;
    }
    download.firmwareWord = *word;
    settings.firmwareVersion = download.firmwareWord;

    const std::size_t blockLength = SettingsBlockLength(download.firmwareWord);
    std::vector<std::uint8_t> block(blockLength);
    if (!usb.ReadMemory(0, block.size(), block.data())) {
        download.status = DownloadStatus::SettingsReadFailed;
        return download;
    }
    // Dereferenced without a test, which relies on the decoder accepting a buffer of exactly
    // SettingsBlockLength bytes. The two have to stay in step.
    const SettingsBlock decoded = *DecodeSettingsBlock(block);
    settings = ApplySettingsBlock(settings, download.firmwareWord, decoded);
    // Has to follow ApplySettingsBlock, which would otherwise put the block's flow unit over the
    // caller's choice.
    if (flowUnit) settings.flowUnit = static_cast<std::uint8_t>(*flowUnit);

    const std::uint16_t n = decoded.eventCount;
    // Called for n = 0 too, and before the table address is worked out, so a caller can be told a
    // count and still get TableUnusable.
    if (progress.started) progress.started(n);
    const std::optional<std::uint32_t> tableAt = TableAddress(n, blockLength);
    if (!tableAt) {
        download.status = DownloadStatus::TableUnusable;
        // Decoded from the block alone, so the caller gets a decode result although neither table
        // nor samples were read.
        download.decoded = DecodeMemoryImage(block, {}, {}, settings.flowUnit);
        return download;
    }
    std::vector<std::uint8_t> table(std::size_t{kTableEntryLength} * n);
    // before and total are captured by value because the returned callback outlives this call.
    // With a 41-byte block and a 100-byte table, the table read reports 41 + read of 141; the
    // sample read then carries on from 141 with a larger total.
    const auto tell = [&progress](std::size_t before, std::size_t total) {
        return [&progress, before, total](std::size_t read) {
            if (progress.read) progress.read(before + read, total);
        };
    };
    if (!table.empty() && !usb.ReadMemory(*tableAt, table.size(), table.data(),
                                          tell(blockLength, blockLength + table.size()))) {
        download.status = DownloadStatus::TableReadFailed;
        return download;
    }
    // The first entry at the table's address is the newest one, and MeterHoldsTheDownload reads
    // the same address again. The minimum keeps the copy inside an empty table when n is 0.
    download.newestEntry.assign(table.begin(),
                                table.begin() + std::min<std::size_t>(table.size(), kTableEntryLength));
    // Only as far as the sound entries reach, never into the table.
    const TableCheck check = CheckTable(table, blockLength);
    // With no event counted, one chunk tells an empty meter from a lost count.
    std::vector<std::uint8_t> samples(n == 0 ? kUnlistedProbeLength : check.sampleAreaEnd - blockLength);
    const std::size_t before = blockLength + table.size();
    // Samples start straight after the block, so blockLength is their address. When the sound
    // entries reach no further than that, the buffer is empty and the read is skipped.
    if (!samples.empty() && !usb.ReadMemory(static_cast<std::uint32_t>(blockLength), samples.size(),
                                            samples.data(), tell(before, before + samples.size()))) {
        download.status = DownloadStatus::SamplesReadFailed;
        return download;
    }
    download.decoded = DecodeMemoryImage(block, table, samples, settings.flowUnit);
    // A table none of whose entries holds up replaces nothing.
    download.status = download.decoded.Damaged() && download.decoded.records.empty()
                          ? DownloadStatus::TableUnusable
                          : DownloadStatus::Ok;
    return download;
}

std::optional<std::uint16_t> ReadEventCount(PelkUSB& usb) {
    std::vector<std::uint8_t> block(kShortSettingsBlockLength);
    if (!usb.ReadMemory(0, block.size(), block.data())) return std::nullopt;
    return DecodeSettingsBlock(block)->eventCount;
}

EraseCheck EraseAndReadBack(PelkUSB& usb, std::uint16_t* eventsLeft) {
    if (!usb.EraseMemory()) return EraseCheck::EraseFailed;
    const std::optional<std::uint16_t> left = ReadEventCount(usb);
    if (!left) return EraseCheck::Unconfirmed;
    // Written only once a count was read: after EraseFailed or Unconfirmed the caller's variable
    // keeps its old value.
    if (eventsLeft) *eventsLeft = *left;
    return *left == 0 ? EraseCheck::Erased : EraseCheck::NotErased;
}

MeterContents MeterHoldsTheDownload(PelkUSB& usb, const MeterDownload& download) {
    // The same layout as the download: block, then the newest entry only.
    std::vector<std::uint8_t> block(SettingsBlockLength(download.firmwareWord));
    if (!usb.ReadMemory(0, block.size(), block.data())) return MeterContents::ReadFailed;
    const std::uint16_t n = DecodeSettingsBlock(block)->eventCount;
    if (n != download.decoded.eventCount) return MeterContents::Changed;
    // An equal count does not prove equal events, since a meter erased and filled again to the
    // same number would pass; the newest entry is therefore compared byte for byte. With 0 on both
    // sides there is no entry and the count alone decides.
    if (n > 0) {
        const std::optional<std::uint32_t> tableAt = TableAddress(n, block.size());
        // Without an address or a whole stored entry there is nothing to compare, so the answer is
        // the one that holds back the erase.
        if (!tableAt || download.newestEntry.size() != kTableEntryLength) return MeterContents::Changed;
        std::vector<std::uint8_t> entry(kTableEntryLength);
        if (!usb.ReadMemory(*tableAt, entry.size(), entry.data())) return MeterContents::ReadFailed;
        if (entry != download.newestEntry) return MeterContents::Changed;
    }
    return MeterContents::Same;
}

EraseAfterDownloadStatus EraseAfterDownload(PelkUSB& usb, const MeterDownload& download,
                                            std::uint16_t* eventsLeft) {
    // Ok alone is not enough: DownloadMeterMemory also gives it to a damaged image that yielded at
    // least one record.
    if (download.status != DownloadStatus::Ok || download.decoded.Damaged())
        return EraseAfterDownloadStatus::Damaged;
    switch (MeterHoldsTheDownload(usb, download)) {
    case MeterContents::Same:
        break;
    case MeterContents::Changed:
        return EraseAfterDownloadStatus::MeterChanged;
    case MeterContents::ReadFailed:
        return EraseAfterDownloadStatus::CheckFailed;
    }
    switch (EraseAndReadBack(usb, eventsLeft)) {
    case EraseCheck::Erased:
        return EraseAfterDownloadStatus::Erased;
    case EraseCheck::EraseFailed:
        return EraseAfterDownloadStatus::EraseFailed;
    case EraseCheck::NotErased:
        return EraseAfterDownloadStatus::NotErased;
    case EraseCheck::Unconfirmed:
        // Leaves the switch for the final return, so a result not handled above would also be
        // reported as unconfirmed, not as erased.
        break;
    }
    return EraseAfterDownloadStatus::Unconfirmed;
}
