// The work session's meter workflows: the download with its save, read-back
// check and erase, and the erase button.
#include <cerrno>
#include <cstdio>
#include <cstring>
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#include "settings/native_path.h"
#else
#include <unistd.h>
#endif

#include <wx/filefn.h>
#include <wx/filename.h>

#include "records/file_refusal_texts.h"
#include "records/regular_file.h"
#include "records/workspace_verify.h"
#include "session/meter_use.h"
#include "session/work_session.h"

namespace {
// Renames staged over target in one step; 0 or the error.
int ReplaceWithStaged(const wxString& staged, const wxString& target) {
#ifdef _WIN32
    if (MoveFileExW(staged.wc_str(), target.wc_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return 0;
    return ErrnoFromWindowsError(GetLastError());
#else
    return std::rename(staged.fn_str(), target.fn_str()) == 0 ? 0 : errno;
#endif
}

// Removes what a failed save may have left (nothing to say when it is not there).
void RemoveStaged(const wxString& staged) {
    if (wxFileExists(staged)) wxRemoveFile(staged);
}

// A short name beside target: a long file name must not grow past the
// system's limit.
wxString StagedNameBeside(const wxString& target) {
    wxFileName staged(target);
    staged.SetFullName(wxString::Format(".pmxflow-download-%ld.vqd", static_cast<long>(getpid())));
    return staged.GetFullPath();
}
} // namespace

WorkSession::SaveResult WorkSession::SaveDownloadedVerified(const wxString& chosen, bool& readBackFailed) {
    readBackFailed = false;
    // Written beside the target first and renamed over it only once it reads
    // back the same: a failure leaves the old file as it was and erases nothing.
    const wxString path = WorkspacePathForSave(chosen);
    // The rename below would put a file in the place of a FIFO or a device.
    const PathKind kind = KindOfPath(path);
    if (kind == PathKind::Folder || kind == PathKind::Other)
        return {SaveResult::Status::Failed, wxString(L"Nije mogu\u0107e spremiti radni prostor u datoteku ") +
                                                path + L": " + NotARegularFileReason() + L"."};
    const wxString staged = StagedNameBeside(path);
    const WorkspaceWriteResult written = WriteWorkspace(staged, records);
    if (!written.ok) {
        RemoveStaged(staged);
        return {SaveResult::Status::Failed, written.message};
    }
    const wxString problem = WorkspaceReadBackProblem(staged, records);
    if (!problem.empty()) {
        RemoveStaged(staged);
        readBackFailed = true;
        return {SaveResult::Status::Failed, problem};
    }
    if (const int error = ReplaceWithStaged(staged, path)) {
        RemoveStaged(staged);
        return {SaveResult::Status::Failed, "cannot write " + path + ": " + wxString(std::strerror(error))};
    }
    workspacePath = path;
    workSaved = true;
    ReleaseKeptJournals();
    return {SaveResult::Status::Saved, {}};
}

WorkSession::DownloadResult WorkSession::Download(SessionQuestions& ask, std::optional<int> flowUnit) {
    DownloadResult result;
    if (liveSession.Active()) {
        result.refused = true;
        return result;
    }
    // Records that exist nowhere else are not replaced without a question.
    if (!ConfirmReplace(ask)) {
        result.cancelled = true;
        return result;
    }
    // The whole workflow, erase included, is this program's alone.
    const MeterUse use(*this);
    if (use.Busy()) {
        result.meterBusy = true;
        return result;
    }
    DownloadProgress steps;
    steps.started = [&ask](unsigned n) { ask.DownloadStarted(n); };
    steps.read = [&ask](std::size_t read, std::size_t total) { ask.DownloadProgressed(read, total); };
    MeterDownload download = DownloadMeterMemory(usb, settings, steps, flowUnit);
    ask.DownloadFinished();
    result.status = download.status;
    result.settingsRead = download.status != DownloadStatus::SettingsReadFailed &&
                          download.status != DownloadStatus::FirmwareReadFailed;
    if (download.ReadFailed()) {
        // The list keeps what it had.
        result.meterErrorCode = usb.ReadErrorCode();
        return result;
    }
    result.damaged = download.decoded.Damaged();
    if (download.status == DownloadStatus::TableUnusable) {
        result.decoded = std::move(download.decoded);
        return result;
    }
    if (download.decoded.records.empty() && !result.damaged) {
        // Nothing to replace the list with.
        result.emptyMeter = true;
        return result;
    }

    // Shown before the user decides about saving (and told while the
    // decoded records are still there to count).
    if (result.damaged) ask.TableDamaged(download.decoded);
    records = std::move(download.decoded.records);
    download.decoded.records.clear();
    history.Clear();
    result.decoded = download.decoded;
    result.replaced = true;
    shownRecordIndex = -1;
    // Downloaded records are a new document: never saved over the workspace
    // that was open before.
    workspacePath.clear();
    workSaved = false;

    if (!ask.SaveDownloaded()) return result;
    wxString path;
    if (!ask.ChooseWorkspacePath(path)) return result;
    result.path = WorkspacePathForSave(path);
    result.save = SaveDownloadedVerified(path, result.readBackFailed);
    if (!result.save.ok()) {
        // A file that does not read back the same is the front end's to word.
        if (!result.readBackFailed) ask.SaveFailed(result.save.message);
        return result;
    }
    // What the table lost may exist only on the meter: no erase is offered.
    if (result.damaged) return result;
    download.decoded.records.clear();
    savedDownload = download;
    if (!ask.ConfirmErase(0)) {
        result.erase = EraseStep::Declined;
        return result;
    }
    // The question may have waited minutes while the meter went on logging.
    switch (EraseAfterDownload(usb, download, &result.eventsLeft)) {
    case EraseAfterDownloadStatus::Erased:
        result.erase = EraseStep::Erased;
        break;
    case EraseAfterDownloadStatus::MeterChanged:
        result.erase = EraseStep::MeterChanged;
        break;
    case EraseAfterDownloadStatus::Damaged: // never offered
        result.erase = EraseStep::NotOffered;
        break;
    case EraseAfterDownloadStatus::CheckFailed:
        result.erase = EraseStep::CheckFailed;
        result.meterErrorCode = usb.ReadErrorCode();
        break;
    case EraseAfterDownloadStatus::EraseFailed:
        result.erase = EraseStep::EraseFailed;
        result.meterErrorCode = usb.ReadErrorCode();
        break;
    case EraseAfterDownloadStatus::NotErased:
        result.erase = EraseStep::NotErased;
        break;
    case EraseAfterDownloadStatus::Unconfirmed:
        result.erase = EraseStep::Unconfirmed;
        break;
    }
    return result;
}

WorkSession::EraseResult WorkSession::Erase(SessionQuestions& ask) {
    if (liveSession.Active()) return {EraseStatus::Refused, 0};
    const MeterUse use(*this);
    if (use.Busy()) return {EraseStatus::MeterBusy, 0};
    // The question names the events that exist nowhere else.
    const std::optional<std::uint16_t> count = ReadEventCount(usb);
    if (!count) return {EraseStatus::Failed, usb.ReadErrorCode()};
    unsigned unsaved = *count;
    if (savedDownload && MeterHoldsTheDownload(usb, *savedDownload) == MeterContents::Same) unsaved = 0;
    if (!ask.ConfirmErase(unsaved)) return {EraseStatus::Declined, 0};
    EraseResult result;
    switch (EraseAndReadBack(usb, &result.eventsLeft)) {
    case EraseCheck::Erased:
        result.status = EraseStatus::Erased;
        break;
    case EraseCheck::EraseFailed:
        result.status = EraseStatus::Failed;
        result.meterErrorCode = usb.ReadErrorCode();
        break;
    case EraseCheck::NotErased:
        result.status = EraseStatus::NotErased;
        break;
    case EraseCheck::Unconfirmed:
        result.status = EraseStatus::Unconfirmed;
        break;
    }
    return result;
}

WorkSession::StatusRead WorkSession::ReadStatus() {
    StatusRead read;
    const MeterUse use(*this);
    if (use.Busy()) {
        read.meterBusy = true;
        return read;
    }
    if (const PelkUSB::TransferBuffer* reply = usb.ReadStatus()) read.reply = DecodeStatusReply(*reply);
    if (!read.reply) {
        statusMeterKey.clear();
        statusMeterSerial.reset();
        return read;
    }
    // A meter plugged in again, or another one, comes back under a new key.
    const std::string key = PelkUSB::LocateMeter();
    if (key != statusMeterKey) {
        statusMeterKey = key;
        statusMeterSerial.reset();
    }
    if (!statusMeterSerial && !Recording()) statusMeterSerial = ReadMeterSerialNumber(usb);
    read.serialNumber = statusMeterSerial;
    return read;
}

MeterSettingsRead WorkSession::ReadSettings(bool readClock) {
    const MeterUse use(*this);
    if (use.Busy()) {
        MeterSettingsRead busy;
        busy.meterBusy = true;
        return busy;
    }
    return ReadMeterSettings(usb, settings, readClock);
}

bool WorkSession::ConfirmIntervalChange(const SettingsPlan& plan, SessionQuestions& ask,
                                        ConfigureOutcome& declined) {
    if (!plan.intervalChanges || plan.eventCount == 0 || ask.ChangeIntervalOverEvents(plan.eventCount))
        return true;
    declined.intervalDeclined = true;
    declined.intervalTenths = plan.intervalTenths;
    declined.sampleRateCode = plan.sampleRateCode;
    declined.pressureUnit = plan.pressureUnit;
    return false;
}

ConfigureOutcome WorkSession::UploadSettings(SettingsEdit& edit, bool autoLoggingOn,
                                             const AutoLoggingEntries& entries, SessionQuestions& ask,
                                             const SettingsMessageSink& sink) {
    ConfigureOutcome declined;
    const SettingsPlan plan = PlanSettings(edit.meterBlock, DialogRequest(edit, autoLoggingOn, entries));
    if (!ConfirmIntervalChange(plan, ask, declined)) return declined;
    const MeterUse use(*this);
    if (use.Busy()) {
        declined.meterBusy = true;
        return declined;
    }
    return ::UploadSettings(usb, edit, autoLoggingOn, entries, sink);
}

ConfigureOutcome WorkSession::Configure(const SettingsBlock& block, const ConfigureRequest& request,
                                        SessionQuestions& ask, const SettingsMessageSink& sink) {
    ConfigureOutcome out;
    const SettingsPlan plan = PlanSettings(block, request);
    if (plan.Refused()) {
        // A command's arguments are checked before anything is sent.
        for (const SettingsMessage& m : plan.check->messages) sink(m);
        out.refused = true;
        out.check = plan.check;
        return out;
    }
    if (!ConfirmIntervalChange(plan, ask, out)) return out;
    const MeterUse use(*this);
    if (use.Busy()) {
        out.meterBusy = true;
        return out;
    }
    return WriteSettings(usb, plan, sink);
}
