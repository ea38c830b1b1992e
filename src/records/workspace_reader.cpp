#include <algorithm>
#include <string>

#include "records/workspace_file.h"
#include "records/workspace_parse.h"

namespace {

// Keeps every record, with its samples, in memory.
class RecordsInMemory : public WorkspaceRecordSink {
public:
    explicit RecordsInMemory(std::vector<Storage>& records_) : records(records_) {}

    void Start(long long, std::size_t atMost) override { records.reserve(atMost); }

    bool Take(Storage&& record, const WorkspaceUnits& units, long long count, bool,
              WorkspaceScanner& in) override {
        // Never reserve more samples than the rest of the file can hold ("0 0 0 0\n").
        record.ReserveSamples(static_cast<std::size_t>(std::min<std::uint64_t>(count, in.Left() / 8 + 1)));
        records.push_back(std::move(record));
        Storage& r = records.back();
        // The samples are stored in display units and go in unconverted (unit
        // 0); the record keeps the unit they are in, so that cubic metres are
        // never taken for litres later.
        struct UnitAfterSamples {
            Storage& record;
            int unit;
            ~UnitAfterSamples() { record.SetFlowUnit(unit); }
        } unitAfterSamples{r, units.flowUnit};
        // Samples are parsed in batches and handed over together; a batch cut
        // short by damage still keeps the samples before it.
        constexpr long long kBatch = 1024;
        Sample batch[kBatch];
        ScannedFloat numbers[4];
        for (long long done = 0; done < count;) {
            const long long n = std::min(kBatch, count - done);
            for (long long i = 0; i < n; ++i) {
                if (!in.SampleNumbers(numbers)) {
                    r.AddSamples(batch, static_cast<std::size_t>(i));
                    return false;
                }
                batch[i] = {ScannedValue(numbers[0]), ScannedValue(numbers[1]), ScannedValue(numbers[2]),
                            ScannedValue(numbers[3])};
            }
            r.AddSamples(batch, static_cast<std::size_t>(n));
            done += n;
        }
        return true;
    }

private:
    std::vector<Storage>& records;
};

// What was read, or nothing at all when the file could not be read.
WorkspaceReadResult WithRecords(WorkspaceReadResult result, std::vector<Storage>&& records) {
    if (result.status != WorkspaceReadStatus::CannotOpen) result.records = std::move(records);
    return result;
}

} // namespace

WorkspaceReadResult ReadWorkspace(const wxString& path) {
    std::vector<Storage> records;
    RecordsInMemory sink(records);
    return WithRecords(ParseWorkspaceFile(path, sink), std::move(records));
}

WorkspaceReadResult ReadWorkspaceBytes(std::string_view bytes, const wxString& name, std::size_t chunkSize) {
    std::vector<Storage> records;
    RecordsInMemory sink(records);
    return WithRecords(ParseWorkspaceBytes(bytes, name, chunkSize, sink), std::move(records));
}
