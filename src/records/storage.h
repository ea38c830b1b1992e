#pragma once
#include <cstdint>
#include <functional>
#include <vector>
#include <wx/datetime.h>
#include <wx/string.h>

// One sample of a record in display units.
struct Sample {
    float time = 0;
    float flow = 0;
    float pressure = 0;
    float volume = 0;
};

// One record: an event downloaded from the meter, a live recording, or a
// record read from a workspace. Holds its texts, the units and calibration in
// force when it was made, and four parallel sample vectors. A value type.
class Storage {
public:
    Storage(const wxString& dateTimeText, int sampleIntervalMs, int metricUnits, int spareFlag, int flowUnit,
            int number);
    virtual ~Storage() = default;
    Storage(const Storage&) = default;
    Storage& operator=(const Storage&) = default;
    Storage(Storage&&) = default;
    Storage& operator=(Storage&&) = default;

    void SetCalibration(std::uint8_t offset, std::uint8_t gainWhole, std::uint8_t gainHundredths,
                        std::uint8_t pressureUnit);
    // Appends one sample as the meter logs it: raw flow in litres per minute
    // (0..16383) and raw pressure counts (0..1023).
    void AddRawSample(int flowRaw, int pressureRaw);
    // Appends one sample already in display units (flow still converted by flowUnit).
    void AddSample(float time, float flow, float pressure, float volume);
    // AddSample for each of n samples, in order (readers of large files).
    void AddSamples(const Sample* samples, std::size_t n);
    // Applies (on) or removes the moving average of half width k.
    void ApplyFilter(bool on, int halfWidth);

    // Flow conversion from litres per minute into the given unit code; 0 for an unknown unit.
    static float ConvertFlow(float litresPerMinute, int flowUnit);
    // Pressure from raw counts with the record's calibration, in its pressure unit.
    float ConvertPressure(int pressureRaw) const;

    int SampleCount() const { return static_cast<int>(times.size()); }
    Sample SampleAt(int i) const { return {times[i], flows[i], pressures[i], volumes[i]}; }
    // The last sample; all zero for a record without samples.
    Sample LastSample() const { return times.empty() ? Sample{} : SampleAt(SampleCount() - 1); }
    float TotalVolume() const { return volumes.empty() ? 0.0f : volumes.back(); }
    bool HasFlowTarget() const { return flowTarget != 0.0f; }
    std::vector<double> FlowTargetLine() const;
    std::vector<double> TimeSpan() const;

    // Accessors.
    const wxDateTime& GetStartTime() const { return startTime; }
    void SetStartTime(const wxDateTime& t) { startTime = t; }
    int GetFlowUnit() const { return flowUnit; }
    void SetFlowUnit(int unit) { flowUnit = unit; }
    const wxString& GetFlowDescription() const { return flowDescription; }
    void SetFlowDescription(const wxString& s) { flowDescription = s; }
    const wxString& GetPressureDescription() const { return pressureDescription; }
    void SetPressureDescription(const wxString& s) { pressureDescription = s; }
    const wxString& GetInformation() const { return information; }
    void SetInformation(const wxString& s) { information = s; }
    const wxString& GetNotes() const { return notes; }
    void SetNotes(const wxString& s) { notes = s; }
    int GetNotesX() const { return notesX; }
    int GetNotesY() const { return notesY; }
    void SetNotesPosition(int x, int y) {
        notesX = x;
        notesY = y;
    }
    std::uint8_t GetPressureOffset() const { return pressureOffset; }
    std::uint8_t GetPressureGainWhole() const { return pressureGainWhole; }
    std::uint8_t GetPressureGainHundredths() const { return pressureGainHundredths; }
    std::uint8_t GetPressureUnit() const { return pressureUnit; }
    void SetPressureUnit(std::uint8_t unit) { pressureUnit = unit; }
    const wxString& GetTitle() const { return title; }
    void SetTitle(const wxString& s) { title = s; }
    std::uint32_t GetMemoryEndAddress() const { return memoryEndAddress; }
    void SetMemoryEndAddress(std::uint32_t a) { memoryEndAddress = a; }
    bool IsFiltered() const { return filtered; }
    const std::vector<float>& GetTimes() const { return times; }
    const std::vector<float>& GetFlows() const { return flows; }
    const std::vector<float>& GetPressures() const { return pressures; }
    const std::vector<float>& GetVolumes() const { return volumes; }
    const std::vector<float>& GetRawFlows() const { return rawFlows; }
    const std::vector<float>& GetRawPressures() const { return rawPressures; }
    const std::vector<float>& GetRawVolumes() const { return rawVolumes; }
    float GetVolumeTotal() const { return volumeTotal; }
    int GetRawSampleCount() const { return sampleCount; }
    std::uint8_t GetSpareFlag() const { return spareFlag; }
    void SetSpareFlag(std::uint8_t f) { spareFlag = f; }
    int GetMetricUnits() const { return metricUnits; }
    void SetMetricUnits(int m) { metricUnits = m; }
    int GetSampleIntervalMs() const { return sampleIntervalMs; }
    void SetSampleIntervalMs(int ms) { sampleIntervalMs = ms; }
    const wxString& GetDateTimeText() const { return dateTimeText; }
    int GetSerialNumber() const { return serialNumber; }
    void SetSerialNumber(int n) { serialNumber = n; }
    float GetFlowTarget() const { return flowTarget; }
    void SetFlowTarget(float f) { flowTarget = f; }

    // Puts the record in flow unit unit: flow and volume values (the
    // unfiltered copies, the running total and the flow target with them)
    // are mapped by the given conversions.
    void ConvertFlowUnit(int unit, const std::function<float(float)>& flow,
                         const std::function<float(float)>& volume);

    // Reserves room for n more samples (readers that know the count).
    void ReserveSamples(std::size_t n);

private:
    void KeepRawCopiesWhole();

    wxDateTime startTime;
    int flowUnit = 0;
    wxString flowDescription;
    wxString pressureDescription;
    wxString information;
    wxString notes;
    int notesX = 0;
    int notesY = 0;
    std::uint8_t pressureOffset = 0;
    std::uint8_t pressureGainWhole = 0;
    std::uint8_t pressureGainHundredths = 0;
    std::uint8_t pressureUnit = 0;
    wxString title;
    std::uint32_t memoryEndAddress = 0;
    bool filtered = false;
    std::vector<float> times;
    std::vector<float> flows;
    std::vector<float> pressures;
    std::vector<float> volumes;
    std::vector<float> rawFlows;
    std::vector<float> rawPressures;
    std::vector<float> rawVolumes;
    float volumeTotal = 0;
    int sampleCount = 0;
    std::uint8_t spareFlag = 0;
    int metricUnits = 0;
    int sampleIntervalMs = 0;
    wxString dateTimeText;
    int serialNumber = 0;
    float flowTarget = 0;
};

// Parses a record's date/time text, day first ("5/03/2010 14:31:00" is the
// 5th of March); invalid when it does not parse.
wxDateTime ParseRecordDateTime(const wxString& text);
