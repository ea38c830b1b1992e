/*
 * Converts readings into the parallel vectors of a recording: times, flows, pressures and volumes,
 * one entry per sample in each. AddRawSample works from raw counts, using the calibration and flow
 * unit and summing up the volume itself, while AddSample and AddSamples take times, pressures and
 * volumes already worked out. ApplyFilter smooths the vectors after saving unfiltered copies, and
 * puts those back when switched off. Calibration and flow unit must be set before raw samples
 * arrive, because stored values keep the conversion they were added with.
 */
#include "records/storage.h"

#include "settings/app_settings.h"

// The title starts out as the record number. A date text that cannot be parsed leaves startTime
// invalid, but the text itself is kept. spareFlag keeps only the low 8 bits, so 256 becomes 0.
Storage::Storage(const wxString& dateTimeText_, int sampleIntervalMs_, int metricUnits_, int spareFlag_,
                 int flowUnit_, int number)
    : startTime(ParseRecordDateTime(dateTimeText_)), flowUnit(flowUnit_),
      title(wxString::Format("%d", number)), spareFlag(static_cast<std::uint8_t>(spareFlag_)),
      metricUnits(metricUnits_), sampleIntervalMs(sampleIntervalMs_), dateTimeText(dateTimeText_) {}

// Applies to raw samples added from now on; pressures already stored are not recalculated.
void Storage::SetCalibration(std::uint8_t offset, std::uint8_t gainWhole, std::uint8_t gainHundredths,
                             std::uint8_t unit) {
    pressureOffset = offset;
    pressureGainWhole = gainWhole;
    pressureGainHundredths = gainHundredths;
    pressureUnit = unit;
}

// 60 litres per minute give 1 litre per second, 3.6 cubic metres per hour or about 15.85 gallons
// per minute. An unknown unit gives 0.
float Storage::ConvertFlow(float litresPerMinute, int unit) {
    switch (unit) {
    case kFlowLitresPerMinute:
        return litresPerMinute;
    case kFlowLitresPerSecond:
        return litresPerMinute / 60;
    case kFlowCubicMetresPerHour:
        return static_cast<float>(litresPerMinute * 0.06);
    case kFlowGallonsPerMinute:
        return static_cast<float>(litresPerMinute * 0.264172);
    default:
        return 0;
    }
}

float Storage::ConvertPressure(int pressureRaw) const {
    int d = pressureRaw - static_cast<int>(pressureOffset);
    // With offset 10, a raw 14 gives 4 and so 0, while 15 gives 5 and counts in full. Readings
    // below the offset become 0 too, so no pressure is negative with a positive gain.
    if (d < 5) d = 0; // dead band around the zero offset
    const float gain = static_cast<float>(pressureGainWhole + pressureGainHundredths / 100.0);
    // A record without calibration (gain 0) has no pressure to show, not infinity.
    if (gain == 0.0f) return 0;
    // The gain is raw steps per psi: offset 10 and gain 2 + 50/100 = 2.5 turn a raw 35 into 25 /
    // 2.5 = 10 psi, or about 0.69 bar.
    double psi = d / gain;
    switch (pressureUnit) {
    case kPressureBar:
        return static_cast<float>(psi / 14.504);
    case kPressureMetresOfWater:
        return static_cast<float>(psi / 1.42197);
    case kPressureKiloPascal:
        return static_cast<float>(psi / 0.145038);
    default:
        return static_cast<float>(psi);
    }
}

void Storage::AddRawSample(int flowRaw, int pressureRaw) {
    sampleCount += 1;
    // Calculated from the count instead of adding intervals up, so rounding errors do not pile up.
    // The first sample lies one interval after zero: at 500 ms the times are 0.5, 1.0, 1.5.
    times.push_back(static_cast<float>(sampleCount * static_cast<double>(sampleIntervalMs) / 1000.0));
    flows.push_back(ConvertFlow(static_cast<float>(flowRaw), flowUnit));
    pressures.push_back(ConvertPressure(pressureRaw));
    switch (flowUnit) {
    case kFlowLitresPerMinute:
    case kFlowLitresPerSecond:
    case kFlowGallonsPerMinute:
        // flowRaw is in litres per minute whatever unit is shown: 120 over 500 ms adds 120 * 500 /
        // 60000 = 1 litre. The total stays in litres for these three units; the cubic metre case
        // divides by a further 1000.
        volumeTotal =
            static_cast<float>(volumeTotal + flowRaw * static_cast<double>(sampleIntervalMs) / 60000.0);
        break;
    case kFlowCubicMetresPerHour:
        volumeTotal =
            static_cast<float>(volumeTotal + flowRaw * static_cast<double>(sampleIntervalMs) / 60000000.0);
        break;
    default:
        break;
    }
    volumes.push_back(volumeTotal);
    KeepRawCopiesWhole();
}

void Storage::KeepRawCopiesWhole() {
    // A live recording goes on while its record is filtered: the unfiltered
    // copies must grow with it, or removing the filter would cut the vectors
    // back to where the filter was applied.
    if (!filtered) return;
    // Takes the newest entry of each vector, so callers must have appended to all three first.
    rawFlows.push_back(flows.back());
    rawPressures.push_back(pressures.back());
    rawVolumes.push_back(volumes.back());
}

// Flow comes in litres per minute and volume in litres, while pressure is stored unchanged.
// sampleCount and volumeTotal stay as they are, since time and volume come with the sample.
void Storage::AddSample(float time, float flow, float pressure, float volume) {
    times.push_back(time);
    flows.push_back(ConvertFlow(flow, flowUnit));
    pressures.push_back(pressure);
    switch (flowUnit) {
    case kFlowLitresPerMinute:
    case kFlowLitresPerSecond:
    case kFlowGallonsPerMinute:
        volumes.push_back(volume);
        break;
    case kFlowCubicMetresPerHour:
        volumes.push_back(volume / 1000);
        break;
    default:
        volumes.push_back(0);
        break;
    }
    KeepRawCopiesWhole();
}

void Storage::AddSamples(const Sample* samples, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        times.push_back(samples[i].time);
        pressures.push_back(samples[i].pressure);
    }
    switch (flowUnit) {
    case kFlowLitresPerMinute:
    case kFlowLitresPerSecond:
    case kFlowGallonsPerMinute:
        for (std::size_t i = 0; i < n; ++i) volumes.push_back(samples[i].volume);
        break;
    case kFlowCubicMetresPerHour:
        for (std::size_t i = 0; i < n; ++i) volumes.push_back(samples[i].volume / 1000);
        break;
    default:
        volumes.insert(volumes.end(), n, 0.0f);
        break;
    }
    // Litres per minute need no conversion, so this case copies the flows without a call per
    // sample.
    if (flowUnit == kFlowLitresPerMinute) {
        for (std::size_t i = 0; i < n; ++i) flows.push_back(samples[i].flow);
    } else {
        for (std::size_t i = 0; i < n; ++i) flows.push_back(ConvertFlow(samples[i].flow, flowUnit));
    }
}

void Storage::ApplyFilter(bool on, int k) {
    // Does nothing when the filter is already on, so a different k takes effect only after
    // switching it off. Filtering again would otherwise save smoothed values as the unfiltered
    // copies.
    if (on && !filtered) {
        rawFlows = flows;
        rawVolumes = volumes;
        rawPressures = pressures;
        // Signed, so that n - k can go below zero: a record shorter than 2k + 1 samples gets no
        // pass of the loop and stays unsmoothed. In longer ones the first and last k samples keep
        // their values, as their windows would reach outside.
        const long n = static_cast<long>(times.size());
        if (k > 0) {
            const double width = 2.0 * k + 1;
            // In place: each output feeds the windows after it.
            for (long i = k; i < n - k; ++i) {
                for (std::vector<float>* v : {&flows, &volumes, &pressures}) {
                    double sum = 0;
                    // With k = 1, the values 0, 0, 9, 0 give (0 + 0 + 9) / 3 = 3 at index 1, then
                    // (3 + 9 + 0) / 3 = 4 at index 2.
                    for (long j = i - k; j <= i + k; ++j) sum += (*v)[j];
                    (*v)[i] = static_cast<float>(sum / width);
                }
            }
        }
        filtered = true;
    } else if (filtered && !on) {
        // The copies hold samples added while the filter was on through KeepRawCopiesWhole, so
        // those survive; k plays no part here.
        flows = rawFlows;
        volumes = rawVolumes;
        pressures = rawPressures;
        filtered = false;
    }
}

// Three equal values, one for each time that TimeSpan returns.
std::vector<double> Storage::FlowTargetLine() const { return {flowTarget, flowTarget, flowTarget}; }

std::vector<double> Storage::TimeSpan() const {
    if (times.empty()) return {0, 0, 0};
    return {times.front(), times.back(), times.back()};
}

void Storage::ConvertFlowUnit(int unit, const std::function<float(float)>& flow,
                              const std::function<float(float)>& volume) {
    // Both functions must convert from the present unit to the new one. The unfiltered copies are
    // converted as well, or removing the filter later would bring back values in the old unit.
    for (std::vector<float>* v : {&flows, &rawFlows})
        for (float& x : *v) x = flow(x);
    for (std::vector<float>* v : {&volumes, &rawVolumes})
        for (float& x : *v) x = volume(x);
    // The running total has to follow, because AddRawSample continues from it in the new unit.
    volumeTotal = volume(volumeTotal);
    flowTarget = flow(flowTarget);
    flowUnit = unit;
}

// n is the number of samples still to come, not the final total.
void Storage::ReserveSamples(std::size_t n) {
    times.reserve(times.size() + n);
    flows.reserve(flows.size() + n);
    pressures.reserve(pressures.size() + n);
    volumes.reserve(volumes.size() + n);
}

wxDateTime ParseRecordDateTime(const wxString& text) {
    wxDateTime t;
    wxString::const_iterator end;
    // Day first, as the meter and the live recording write it.
    for (const char* format : {"%d/%m/%Y %H:%M:%S", "%d/%m/%Y %H:%M", "%d/%m/%Y"}) {
        // A format counts only when it uses up the whole text: "03/04/2024 10:30" fails the first
        // for want of seconds and matches the second, as 3 April.
        if (t.ParseFormat(text, format, &end) && end == text.end()) return t;
    }
    if (t.ParseDateTime(text, &end)) return t;
    // An invalid date, which callers can tell by IsValid().
    return wxDefaultDateTime;
}
