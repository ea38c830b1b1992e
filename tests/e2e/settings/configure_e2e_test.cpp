// pmxflow-cli configure under pmx-meter-sim: what it sends, what info reads
// back afterwards, refusals and failures.
#include "../meter_sim_fixture.h"

namespace {
using MeterSimTest = e2e::MeterSim;
using e2e::ReadFile;
using e2e::VendorTransfers;

// Checks the configure command from three sides: the requests that reach the meter, the text
// printed, and the settings a later info reads back. Most tests build an image with known
// settings, run configure on it through Sim, and reduce the trace to its vendor transfers. In
// these, lines starting with "c0" read from the meter and lines starting with "40" write to it, so
// a refusal shows as the absence of "40" lines. Delays are given in seconds but sent as numbers of
// samples, which is why the sample rate matters to so many of the cases.
class Configure : public MeterSimTest {
protected:
    // configure ARGS, then info, on one simulated meter.
    e2e::Result ConfigureThenInfo(const std::vector<std::string>& simOptions, const std::string& args) {
        // The commands are joined by ";" so that info runs even after a failed configure. The
        // echoed code separates their outputs, and the Result's own exit code is that of info.
        // args becomes shell text, so a value with a space needs its own quotes.
        const std::string script =
            std::string(PMX_CLI) + " configure " + args + "; echo \"exit $?\"; " + PMX_CLI + " info";
        return Sim(simOptions, {"/bin/sh", "-c", script});
    }
    static bool Has(const std::string& text, const std::string& line) {
        return text.find(line) != std::string::npos;
    }
};

TEST_F(Configure, SendsTheChangesAndInfoShowsThem) {
    const std::string image = Image({"--rate", "0xF000", "--pressure-unit", "b"});
    const std::string trace = dir + "/trace";
    const e2e::Result r = ConfigureThenInfo(
        {"--image", image, "--trace", trace, "--clock", "2024-05-14 09:00:00"},
        "--sample-interval 0.5 --pressure-unit psi --clock '2025-01-02 03:04:05' --auto-logging on "
        "--flow-on 120 --delay-on 9 --flow-off 40 --delay-off 11");
    EXPECT_TRUE(r.err.empty()) << r.err;
    // The search starts at the marker, so that a line printed by configure itself cannot stand in
    // for what info read back from the meter.
    const std::size_t exit = r.out.find("exit 0\n");
    ASSERT_NE(exit, std::string::npos) << r.out;
    const std::string info = r.out.substr(exit);
    // At the new interval of 0.5 s, 9 seconds are 18 samples and 11 seconds are 22.
    for (const char* line :
         {"sample-rate code: 0xF800\n", "sample interval ms: 500\n", "pressure unit: p (PSI)\n",
          "auto-logging: on\n", "flow-on threshold: 120\n", "delay-on samples: 18\n", "delay-on seconds: 9\n",
          "flow-off threshold: 40\n", "delay-off samples: 22\n", "delay-off seconds: 11\n"})
        EXPECT_TRUE(Has(info, line)) << line << info;
    const std::string sent = VendorTransfers(ReadFile(trace));
    // The order matters as well as the content: the settings are read first, and the rate (request
    // 4) goes out before the delays that are counted in it. Request 30 carries 0078 and 0012,
    // which are 120 and 18 samples; request 31 carries 0028 and 0016, which are 40 and 22.
    const std::string configure = "c0 41 0000 0000 2 500\nc0 23 0000 2900 41 1000\nc0 26 0000 0000 8 500\n"
                                  "40 29 ab00 0000 2 100\n40 4 f800 0000 1 500\n40 12 0070 0000 1 500\n"
                                  "40 27 0405 2303 4 500\n40 28 0102 0025 4 500\n40 30 0078 0012 4 500\n"
                                  "40 31 0028 0016 4 500\n40 3 0002 0000 1 500\n";
    // Just the beginning is compared, because the transfers of the following info come after it in
    // the same trace.
    EXPECT_EQ(sent.substr(0, configure.size()), configure) << sent;
}

TEST_F(Configure, OnlyRateAndUnitWithoutThresholdOptions) {
    const std::string image = Image({"--rate", "0xE000", "--pressure-unit", "p"});
    const std::string trace = dir + "/trace";
    const e2e::Result r =
        Sim({"--image", image, "--trace", trace}, {PMX_CLI, "configure", "--pressure-unit", "bar"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The rate and the unit are written together, so changing the unit sends the meter's own code
    // e000 back unchanged. 0062 is the letter b for bar. No threshold, delay or auto-logging
    // request may appear.
    EXPECT_EQ(
        VendorTransfers(ReadFile(trace)),
        "c0 41 0000 0000 2 500\nc0 23 0000 2900 41 1000\n40 4 e000 0000 1 500\n40 12 0062 0000 1 500\n");
    // The codes in these tests fit (65536 - code) / 4096 seconds: 0xE000 leaves 8192, which is 2.0
    // s, and 0xF000 leaves 4096, which is 1.0 s.
    EXPECT_TRUE(Has(r.out, "sample interval: 2.0 s\n")) << r.out;
}

TEST_F(Configure, RefusalsSendNothingAndWarningsGoToStderr) {
    const std::string image = Image({"--rate", "0xF000"});
    // For exit code 1, a wrong command line, err is left empty and not compared; for 0 and 2 it is
    // the exact stderr.
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    // Code 2 is a well-formed request whose values are refused. Warnings alone do not refuse: 2500
    // with a delay of 4001 still exits 0, while 2500 and 2600 give one warning each and are then
    // refused because ON is not above OFF.
    const Case cases[] = {
        {{"--flow-on", "abc"}, 2, "pmxflow-cli: Ponovni unos vrijednosti: \"abc\"\n"},
        {{"--flow-on", "10", "--flow-off", "20"},
         2,
         "pmxflow-cli: Automatska ON razina mora biti više od OFF razine!\n"},
        {{"--delay-on", "0"},
         2,
         "pmxflow-cli: Stopa uzorkovanja mora biti snižena kako bi se postiglo ovo podešavanje odgode\n"},
        {{"--flow-on", "2500", "--flow-off", "2600"},
         2,
         "pmxflow-cli: warning: Upozorenje vrlo visoke vrijednosti pragova\n"
         "pmxflow-cli: warning: Upozorenje vrlo visoke vrijednosti pragova\n"
         "pmxflow-cli: Automatska ON razina mora biti više od OFF razine!\n"},
        {{"--flow-on", "2500", "--delay-off", "4001"},
         0,
         "pmxflow-cli: warning: Upozorenje vrlo visoke vrijednosti pragova\n"
         "pmxflow-cli: warning: Upozorenje vrlo visoke vrijednosti pragova kašnjenja\n"},
        {{"--sample-interval", "16"}, 1, ""},
        {{"--pressure-unit", "kpa"}, 1, ""},
        {{"--clock", "2024-02-30 10:00:00"}, 1, ""},
        {{"--flow-on"}, 1, ""},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message. The size check is for the last case, which has an
        // option without a value.
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : std::string()));
        // The cases share this path, and the wrong command lines come after the accepted case, so
        // the checks rely on a run not leaving an earlier run's writes in the trace.
        const std::string trace = dir + "/trace";
        std::vector<std::string> program{PMX_CLI, "configure"};
        program.insert(program.end(), c.args.begin(), c.args.end());
        const e2e::Result r = Sim({"--image", image, "--trace", trace}, program);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode == 1) {
            EXPECT_FALSE(r.err.empty());
        } else {
            EXPECT_EQ(r.err, c.err);
        }
        const std::string sent = VendorTransfers(ReadFile(trace));
        if (c.exitCode != 0) {
            // A refused run may still have read the settings, so the check is for writes and not
            // for an empty trace.
            EXPECT_EQ(sent.find("40 "), std::string::npos) << sent;
        }
    }
}

TEST_F(Configure, WhatIsNotGivenStaysAsTheMeterHasIt) {
    // 0.7 s (code 0xF4CD), delays of 3 and 10 samples: 2.1 s and 7 s. Taken
    // through whole seconds they came back as 2 samples, then 1, then 0.
    const std::string image = Image({"--rate", "0xF4CD"});
    const std::string trace = dir + "/trace";
    // The second run has to send exactly what the first did; a delay converted on the way would
    // show up as an extra request.
    for (int run = 0; run < 2; ++run) {
        const e2e::Result r =
            Sim({"--image", image, "--trace", trace}, {PMX_CLI, "configure", "--auto-logging", "on"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, "auto-logging: on\n");
        const std::string sent = VendorTransfers(ReadFile(trace));
        // Request 3 is the one write. The rate, thresholds and delays were not asked for and must
        // not be written back.
        EXPECT_EQ(sent, "c0 41 0000 0000 2 500\nc0 23 0000 2900 41 1000\n40 3 0002 0000 1 500\n");
    }
    // One delay given: the other keeps its samples, the rate its code.
    const e2e::Result r =
        ConfigureThenInfo({"--image", image, "--trace", trace}, "--flow-on 50 --delay-on 7");
    ASSERT_NE(r.out.find("exit 0\n"), std::string::npos) << r.out << r.err;
    const std::string sent = VendorTransfers(ReadFile(trace));
    // 0032 is the threshold 50, and 7 s at 0.7 s a sample is 10 samples, 000a. Request 31 has to
    // be sent along with the meter's own values, a threshold of 2 and 10 samples.
    EXPECT_NE(sent.find("40 30 0032 000a 4 500\n40 31 0002 000a 4 500\n"), std::string::npos) << sent;
    EXPECT_EQ(sent.find("40 4 "), std::string::npos) << sent;
    for (const char* line :
         {"sample-rate code: 0xF4CD\n", "delay-on samples: 10\n", "delay-off samples: 10\n"})
        EXPECT_TRUE(Has(r.out, line)) << line << r.out;
}

TEST_F(Configure, AFailedRateWriteSendsNoDelaysForTheNewRate) {
    const std::string image = Image({"--rate", "0xF000"});
    const std::string faults = dir + "/faults", trace = dir + "/trace";
    // Two stalls are needed, because a failed write is tried again and a single stall would be
    // recovered from.
    e2e::WriteFile(faults, "on 4 times 2 stall\n");
    const e2e::Result r =
        Sim({"--image", image, "--faults", faults, "--trace", trace},
            {PMX_CLI, "configure", "--sample-interval", "0.5", "--delay-on", "9", "--auto-logging", "off"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err,
              "pmxflow-cli: Neuspješne postavke preuzimanja: iskopčajte USB i ponovno ukopčajte\n"
              "pmxflow-cli: the thresholds and delays were not sent: the meter kept its old sample rate\n");
    const std::string sent = VendorTransfers(ReadFile(trace));
    // The delay of 9 s was worked out as 18 samples of 0.5 s. With the rate still at one sample a
    // second, those 18 samples would last 18 s, so neither request 30 nor 31 may go out.
    EXPECT_EQ(sent.find("40 30 "), std::string::npos) << sent;
    EXPECT_EQ(sent.find("40 31 "), std::string::npos) << sent;
    // Auto-logging does not depend on the rate, so it is still sent after the failure, here with
    // 0000 for off.
    EXPECT_NE(sent.find("40 3 0000"), std::string::npos) << sent;
    // Only what the meter took is printed.
    EXPECT_EQ(r.out, "auto-logging: off\n");
}

TEST_F(Configure, OnlyWhatTheMeterAcceptedIsPrinted) {
    const std::string image = Image({"--rate", "0xF000"});
    const std::string faults = dir + "/faults";
    // Request 3, the auto-logging switch, is stalled on both tries. For request 28, the second of
    // the two clock writes, one stall is enough to make the clock change fail.
    e2e::WriteFile(faults, "on 3 times 2 stall\non 28 stall\n");
    const e2e::Result r = Sim({"--image", image, "--faults", faults},
                              {PMX_CLI, "configure", "--pressure-unit", "psi", "--auto-logging", "on",
                               "--clock", "2025-01-02 03:04:05"});
    EXPECT_EQ(r.exitCode, 2);
    // The whole output is compared: the rate and unit were accepted and are printed, while the
    // clock and auto-logging must not be reported as set.
    EXPECT_EQ(r.out, "sample-rate code: 0xF000\nsample interval: 1.0 s\npressure unit: p\n");
    // Both failures are reported, in the order of sending, so a failed clock change does not keep
    // auto-logging from being tried.
    EXPECT_EQ(r.err, "pmxflow-cli: Neuspješna promjena vremena na satu\n"
                     "pmxflow-cli: Auto Logging funkcija nije uspjela\n");
}

TEST_F(Configure, ANewIntervalOverLoggedEventsNeedsForce) {
    // The meter times its events by its interval: changing it re-times them.
    const std::string image = Image({"--rate", "0xF000", "--event", "2025-03-01 10:00:00,100"});
    const std::string trace = dir + "/trace";
    e2e::Result r =
        Sim({"--image", image, "--trace", trace}, {PMX_CLI, "configure", "--sample-interval", "0.5"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Has(r.err, "holds 1 events") && Has(r.err, "--force")) << r.err;
    // The refusal has to come before the rate is written, not after it.
    EXPECT_EQ(VendorTransfers(ReadFile(trace)).find("40 4 "), std::string::npos);

    // The same command with --force has to go through, which shows that the events were the sole
    // obstacle.
    r = Sim({"--image", image, "--trace", trace},
            {PMX_CLI, "configure", "--sample-interval", "0.5", "--force"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(VendorTransfers(ReadFile(trace)).find("40 4 f800"), std::string::npos);
    // The unit alone needs nothing.
    r = Sim({"--image", image}, {PMX_CLI, "configure", "--pressure-unit", "psi"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
}

// With no meter present, configure ends like the other commands do: exit code 2 and a single line
// on stderr.
TEST_F(Configure, NoMeter) {
    const std::string faults = dir + "/faults";
    e2e::WriteFile(faults, "after 0 unplug\n");
    const e2e::Result r = Sim({"--faults", faults}, {PMX_CLI, "configure", "--pressure-unit", "bar"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "pmxflow-cli: no meter found (USB 04d8:fffd)\n");
}
} // namespace
