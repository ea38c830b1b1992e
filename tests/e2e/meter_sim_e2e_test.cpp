// pmxflow-cli under pmx-meter-sim: the real libusb-0.1 talks to the simulated meter.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meter_sim_fixture.h"

using namespace e2e;

// Runs the real command-line program against a simulated meter and checks both its printed text
// and the USB traffic behind it. A test usually generates a memory image, starts the program
// through Cli with that image, and compares the output with the values the image was built from. A
// trace file shows which control transfers were made and in what order, while a fault file makes
// the meter vanish or a request fail at a chosen point. The image and fault files have to be
// complete before the simulator starts.
TEST_F(MeterSim, InfoDecodesTheImagesBlock) {
    const std::string image =
        Image({"--serial", "4321", "--rate", "0xF800", "--pressure-unit", "p", "--flow-unit-code", "4",
               "--event", "2024-03-01 10:00:00,50", "--event", "2024-03-02 11:30:00,70"});
    const std::string trace = dir + "/trace";
    const Result r = Cli({"--image", image, "--trace", trace}, {"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each expected text ends with its newline, so a longer value is not accepted: "serial number:
    // 4321" does not match a printed 43210.
    for (const char* line :
         {"firmware version: 0x0403\n", "settings block bytes: 41\n", "sample-rate code: 0xF800\n",
          "sample interval ms: 500\n", "event count: 2\n", "unit system: litres (L/min)\n",
          "pressure unit: p (PSI)\n", "serial number: 4321\n", "manufacture date: 2011-06-05\n",
          "model code: 5\n", "flow-unit code: 4\n"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << r.out;
    // The program's transfers, each under its own open (libusb's own
    // enumeration opens, which send nothing, come between them).
    std::istringstream lines(ReadFile(trace));
    std::string line, transfers;
    while (std::getline(lines, line))
        if (line.rfind("ctrl ", 0) == 0) transfers += line + "\n";
    // Compared as a whole, so an extra, repeated or reordered transfer fails: the configuration
    // request, a 2-byte read, then the 41-byte settings block.
    EXPECT_EQ(transfers, "ctrl 00 9 0001 0000 0 100 -> 0\nctrl c0 41 0000 0000 2 500 -> 2\n"
                         "ctrl c0 23 0000 2900 41 1000 -> 41\n");
}

TEST_F(MeterSim, OtherFirmwareGivesTheShortBlock) {
    // The image and the simulated meter are given the same firmware version, so the two agree on
    // the settings block.
    const std::string image = Image({"--firmware", "0x0300"});
    const Result r = Cli({"--image", image, "--firmware", "0x0300"}, {"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("firmware version: 0x0300\nsettings block bytes: 21\n"), std::string::npos) << r.out;
    // The 21-byte block goes without a serial number, and the program has to leave the line out
    // instead of printing a made-up value.
    EXPECT_EQ(r.out.find("serial number"), std::string::npos);
}

TEST_F(MeterSim, StatusShowsTheReadouts) {
    const std::string image = Image({"--event", "2024-03-01 10:00:00,1000"});
    const Result r = Cli({"--image", image, "--battery", "58"}, {"status"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The event's 1000 samples take three bytes each, hence 3000, and 41 is the settings block.
    // That leaves 128021 bytes, room for 42673 samples; at one a second they last 11 hours 51
    // minutes, the time expected in the memory text below.
    const unsigned freeBytes = 0x1FFFF - 9 - 41 - 3000;
    EXPECT_NE(r.out.find("free memory bytes: " + std::to_string(freeBytes) + "\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("battery reading: 58\nsample-rate code: 0xF000\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("memory text: 11:51 Dostupni sati memorije zapisivanja\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("battery gauge: 174\nbar colour: red (255, 0, 0)\n"), std::string::npos) << r.out;
}

TEST_F(MeterSim, DumpMemoryGivesTheImageBack) {
    const std::string image = Image({"--demo"});
    const std::string dump = dir + "/dump.bin", trace = dir + "/trace";
    const Result r = Cli({"--image", image, "--trace", trace}, {"dump-memory", dump});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadFile(dump), ReadFile(image));
    const std::string t = ReadFile(trace);
    // 1024 reads of 128 bytes make 131072, the whole image.
    EXPECT_EQ(CountLines(t, " 128 1000 -> 128\n"), 1024);
    // The address is split over two fields: the first counts up in steps of 0x80, and the second
    // goes from 8000 to 8001 for the upper 64 KiB. The last read, at ff80, ends exactly at the end
    // of memory. "open" and "close" in the searched texts tie the first and last reads to the ends
    // of an open.
    EXPECT_NE(t.find("open\nctrl c0 23 0000 8000 128 1000 -> 128\nctrl c0 23 0080 8000 128 1000 -> 128\n"),
              std::string::npos);
    EXPECT_NE(t.find("ctrl c0 23 ff80 8001 128 1000 -> 128\nclose\n"), std::string::npos);
}

TEST_F(MeterSim, NoMeterIsOneLineAndExitCode2) {
    const std::string faults = dir + "/faults", dump = dir + "/dump.bin";
    WriteFile(faults, "after 0 unplug\n");
    // The three commands have to fail alike: one line on stderr, nothing on stdout, exit code 2.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"info"}, {"status"}, {"dump-memory", dump}}) {
        const Result r = Cli({"--faults", faults}, args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_EQ(r.err, "pmxflow-cli: no meter found (USB 04d8:fffd)\n");
        EXPECT_EQ(r.out, "");
    }
    EXPECT_NE(access(dump.c_str(), F_OK), 0); // nothing written
}

TEST_F(MeterSim, FailedTransferIsRepeatedAfterAReset) {
    const std::string faults = dir + "/faults", trace = dir + "/trace";
    WriteFile(faults, "on 41 fail 71\n");
    const Result r = Cli({"--faults", faults, "--trace", trace}, {"info"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The fault hits the first request 41 only, seen as -71. The program then sets the
    // configuration again (standard request 9) and repeats the read, with no close in between.
    EXPECT_NE(ReadFile(trace).find("open\nctrl c0 41 0000 0000 2 500 -> -71\nctrl 00 9 0001 0000 0 100 -> 0\n"
                                   "ctrl c0 41 0000 0000 2 500 -> 2\nclose\n"),
              std::string::npos)
        << ReadFile(trace);
}

TEST_F(MeterSim, ReplugGivesANewDeviceNumber) {
    const std::string faults = dir + "/faults", script = dir + "/twice.sh";
    // Long enough that the first status runs while the meter is away, even on
    // a busy machine.
    WriteFile(faults, "after 0 unplug 2000\n");
    // The first status meets an absent meter. Sleeping 3 s outlasts the 2 s absence, after which
    // ls shows the number the meter came back under and the second status has to succeed.
    WriteFile(script, std::string("\"") + PMX_CLI +
                          "\" status; echo \"exit $?\"; sleep 3; ls /dev/bus/usb/001; \"" + PMX_CLI +
                          "\" status >/dev/null; echo \"exit $?\"\n");
    const Result r = Run({PMX_METER_SIM, "--faults", faults, "--", "/bin/sh", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "exit 2\n003\nexit 0\n");
}

TEST_F(MeterSim, RejectsAnImageOfTheWrongSize) {
    const std::string image = dir + "/small.bin";
    WriteFile(image, std::string(1000, '\xFF'));
    const Result r = Cli({"--image", image}, {"info"});
    // 125 comes from the simulator refusing the image, which keeps it apart from the 1 and 2 that
    // pmxflow-cli returns for its own errors.
    EXPECT_EQ(r.exitCode, 125);
    EXPECT_NE(r.err.find("has 1000 bytes; a memory image has 131072"), std::string::npos) << r.err;
}
