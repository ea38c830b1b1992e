// Writes one record of N samples (default 1,000,000, one a second) as a
// workspace WS.vqd and the same samples as gnuplot data DATA.txt
// (time in seconds, flow, pressure). Usage: pmx-bench-record WS.vqd DATA.txt [N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include <wx/init.h>

#include "records/storage.h"
#include "records/workspace_file.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: pmx-bench-record WS.vqd DATA.txt [N]\n");
        return 1;
    }
    const long n = argc == 4 ? std::atol(argv[3]) : 1000000;
    if (n < 2 || n > 50000000) {
        std::fprintf(stderr, "pmx-bench-record: N must be 2 to 50000000\n");
        return 1;
    }
    wxInitializer initializer;
    // A daily demand cycle with noise; pressure falls as flow rises.
    Storage record("5/06/2011 9:07:03", 1000, 1, 0, 0, 1);
    record.SetPressureUnit(98);
    record.SetTitle("Glavni vod");
    record.SetNotes("Mjerenje\n1.000.000 uzoraka");
    record.ReserveSamples(static_cast<std::size_t>(n));
    std::mt19937 rng(7);
    std::normal_distribution<float> noise(0, 1.5f);
    std::FILE* data = std::fopen(argv[2], "w");
    if (!data) {
        std::perror(argv[2]);
        return 2;
    }
    float volume = 0;
    for (long i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i);
        const float flow = std::max(0.0f, 20 + 15 * std::sin(t / 13751.0f) + noise(rng));
        const float pressure = 4.1f - 0.03f * flow + noise(rng) / 50;
        volume += flow / 60;
        record.AddSample(t, flow, pressure, volume);
        std::fprintf(data, "%ld %.3f %.3f\n", i, flow, pressure);
    }
    if (std::fclose(data) != 0) {
        std::perror(argv[2]);
        return 2;
    }
    std::ofstream ws(argv[1], std::ios::binary);
    ws << WorkspaceBytes({record});
    if (!ws.flush()) {
        std::perror(argv[1]);
        return 2;
    }
    return 0;
}
