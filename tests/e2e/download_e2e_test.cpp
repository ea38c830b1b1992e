// pmxflow-cli download and erase under pmx-meter-sim, on the real libusb-0.1.
#include "meter_sim_fixture.h"

using namespace e2e;

namespace {

// True for whatever the path resolves to, a folder as well as a file; access with F_OK asks
// neither for read nor for write permission.
bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Adds to the simulator fixture an image whose table of contents is damaged in one place, so that
// a test can tell how one bad entry affects the two sound ones.
class DownloadCli : public MeterSim {
protected:
    // The demo image with entry 0 (newest of three) ending at `end`.
    std::string DamagedImage(std::uint32_t end) {
        // The image is patched in place: the file built here is read whole, changed and written
        // back under the same path.
        const std::string path = Image({"--demo"});
        std::string bytes = ReadFile(path);
        // The table's three entries take 27 bytes, nine each, from 0x1FFFF - 27 = 0x1FFE4 with the
        // newest first. The end address begins at byte 6 of an entry, here at 0x1FFEA.
        const std::size_t at = 0x1FFFF - 27 + 6;
        // The address takes three bytes, lowest first: 0x01541 would be stored as 41 15 00. Bits
        // above the 24th are dropped.
        bytes[at] = static_cast<char>(end & 0xFF);
        bytes[at + 1] = static_cast<char>((end >> 8) & 0xFF);
        bytes[at + 2] = static_cast<char>(end >> 16);
        WriteFile(path, bytes);
        return path;
    }
};

// What both download and list print for the demo image, newest event first and tab-separated.
// Tests compare whole outputs with it, so a changed column or order shows up in many of them.
const char* const kDemoList = "Memorija 3\t14/05/2024\t7:30:05\t15:00\t232.20\n"
                              "Memorija 2\t13/05/2024\t18:02:00\t01:30:00\t2715.65\n"
                              "Memorija 1\t13/05/2024\t6:45:10\t30:00\t698.28\n";

// Without a site, and no site known for the meter's serial.
const char* const kNotArchived =
    "pmxflow-cli: Preuzimanje nije dodano u arhivu: mjesto nije zadano, a brojilo još "
    "nije vezano uz mjesto.\n";

// stderr without the archive's line.
std::string WithoutArchiveLine(std::string err) {
    // Takes out the first occurrence alone and leaves other text as it is, so a second copy of the
    // line would still be counted by the callers. Text without the line comes back unchanged.
    const std::size_t at = err.find(kNotArchived);
    if (at != std::string::npos) err.erase(at, std::string(kNotArchived).size());
    return err;
}

// Both commands run from one script inside one simulator run, because an erase lives only as long
// as that run: the next simulator start loads the image file again with its three events. The &&
// keeps info from running after a failed download, and grep's status fails the script when the
// count line is absent.
TEST_F(DownloadCli, DownloadsListsAndErasesInOneRun) {
    const std::string image = Image({"--demo"});
    const std::string out = dir + "/preuzeto", script = dir + "/run.sh";
    WriteFile(script, std::string("\"") + PMX_CLI + "\" download \"" + out + "\" --erase && \"" + PMX_CLI +
                          "\" info | grep 'event count'\n");
    const Result r = Run({PMX_METER_SIM, "--image", image, "--", "/bin/sh", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, std::string(kDemoList) + "event count: 0\n");
    EXPECT_EQ(r.err, kNotArchived);
    // ".vqd" added as Save As adds it; the file lists as the download printed.
    const Result list = Run({PMX_CLI, "list", out + ".vqd"});
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, kDemoList);
    // The suffix replaces nothing and leaves no second file: the bare name given on the command
    // line must not exist.
    EXPECT_FALSE(Exists(out));
}

TEST_F(DownloadCli, WithoutEraseTheMeterKeepsItsEvents) {
    const std::string image = Image({"--demo"});
    const std::string trace = dir + "/trace", out = dir + "/a.vqd";
    const Result r = Cli({"--image", image, "--trace", trace}, {"download", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kDemoList);
    const std::string t = ReadFile(trace);
    // Request 13 is the erase, so its absence from the trace shows that none was sent. The blank
    // after the number keeps longer request numbers from matching.
    EXPECT_EQ(t.find("ctrl 40 13 "), std::string::npos);
    // Firmware, block, table of three entries, then only the sample area.
    EXPECT_NE(t.find("ctrl c0 23 ffe4 1b01 27 1000 -> 27\n"), std::string::npos) << t;
    // The sample area is 3 * 8100 = 24300 bytes, read in pieces of at most 128: rounded up, 190
    // reads. With the block and the table that makes 192, so reading past the used area would
    // raise the count.
    EXPECT_EQ(CountLines(t, "ctrl c0 23 "), 2 + (3 * 8100 + 127) / 128);
}

TEST_F(DownloadCli, FlowUnitOptionAndTheBlocksRule) {
    struct Case {
        std::vector<std::string> image;
        const char* flowUnit;
        const char* unitLine; // line 12 of the first record: metric flag, flow unit
    };
    // A null flowUnit leaves the option out. The cases then pair each source of the unit with the
    // line it must produce: the option alone, the default, the option against the block, and the
    // block alone.
    for (const Case& c :
         {Case{{"--firmware", "0x0300", "--event", "2024-03-01 10:00:00,10"}, "3", "\n1 3\n"},
          Case{{"--event", "2024-03-01 10:00:00,10"}, nullptr, "\n1 0\n"},
          // The long block of the Rinquet model sets the unit (code 4 is m3/h),
          // but an explicit --flow-unit is the user's choice and wins.
          Case{{"--flow-unit-code", "4", "--event", "2024-03-01 10:00:00,10"}, "3", "\n1 3\n"},
          Case{{"--flow-unit-code", "4", "--event", "2024-03-01 10:00:00,10"}, nullptr, "\n1 2\n"}}) {
        const std::string image = Image(c.image);
        const std::string out = dir + "/u.vqd";
        std::vector<std::string> sim = {"--image", image};
        // The firmware word goes to the simulator as well as to the image builder, so the reported
        // version and the memory's layout agree. LayoutThatDoesNotFitTheTableIsNeverErased gives
        // it to the simulator alone to make them disagree.
        if (c.image[0] == "--firmware") sim.insert(sim.end(), {"--firmware", "0x0300"});
        std::vector<std::string> args = {"download", out};
        if (c.flowUnit) args.insert(args.end(), {"--flow-unit", c.flowUnit});
        const Result r = Cli(sim, args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // The newlines at both ends of unitLine make it match a whole line, so "1 3" is not found
        // inside "11 3".
        EXPECT_NE(ReadFile(out).find(c.unitLine), std::string::npos) << c.unitLine;
    }
}

TEST_F(DownloadCli, FaultRunsLoseNothingAndEraseNothing) {
    // In a fault script "at N" picks the Nth transfer of the run and "on N" a request number. The
    // transfer numbers depend on the demo image's size: 190 sample reads after transfer 4 end at
    // 194. A change to the image or to the read size moves them, and a fault would then hit
    // another step.
    struct Case {
        const char* faults;
        const char* message;
    };
    // Transfers: 1 SET_CONFIGURATION, 2 firmware, 3 block, 4 table, 5..194
    // samples, 195 the erase.
    const std::vector<Case> cases = {
        {"at 4 unplug", "reading the table of contents failed (USB connection failed)"},
        {"at 100 unplug", "reading the samples failed (USB connection failed)"},
        {"at 194 unplug", "reading the samples failed (USB connection failed)"},
        {"at 60 stall", "reading the samples failed (USB connection failed)"},
        {"at 60 refuse 2", "reading the samples failed (meter error code 2)"},
        {"at 4 garbage", "no event was sound, nothing was downloaded"},
        {"at 3 garbage", "nothing was downloaded"},
        // The firmware word short twice: the layout is unknown.
        {"on 41 times 2 short 1", "reading the firmware version failed (USB connection failed)"},
        // Logging added an event after the download read the meter.
        {"at 195 log 5000", "the meter logged a new event after the download; the meter was not erased"},
    };
    const std::string image = Image({"--demo"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        const std::string faults = dir + "/faults", trace = dir + "/trace", out = dir + "/out.vqd";
        WriteFile(faults, c.faults);
        // OUT exists beforehand, so a download that fails part way must leave the user's earlier
        // file as it was, not cut short or removed.
        WriteFile(out, "old records\n");
        const Result r =
            Cli({"--image", image, "--faults", faults, "--trace", trace}, {"download", out, "--erase"});
        // The logging fault strikes after all samples are read. That run therefore prints its list
        // and may replace OUT, yet still exits with 2 because the erase it was asked for did not
        // happen.
        const bool downloaded = std::string(c.faults).find(" log ") != std::string::npos;
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, downloaded ? kDemoList : "");
        // The archive line is taken off first, since a finished download may add it; what remains
        // must be one message on one line.
        EXPECT_EQ(CountLines(WithoutArchiveLine(r.err), "\n"), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(";;"), std::string::npos) << r.err;
        if (!downloaded) {
            EXPECT_EQ(ReadFile(out), "old records\n");
        }
        // Each of these runs asked for --erase, so a trace without request 13 means the erase was
        // held back.
        EXPECT_EQ(ReadFile(trace).find("ctrl 40 13 "), std::string::npos);
    }
    // Nothing left beside OUT either.
    const Result ls = Run({"/bin/ls", "-A", dir});
    // The -A option lists names that begin with a dot too, so a hidden temporary file would also
    // be found.
    EXPECT_EQ(ls.out.find("download-"), std::string::npos) << ls.out;
}

TEST_F(DownloadCli, ShortFirmwareReplyIsRepeatedNotGuessed) {
    // Transfer 2 is the firmware word; taken for "no reply" it selected the
    // 21-byte layout on this 41-byte meter.
    const std::string image = Image({"--demo"});
    const std::string faults = dir + "/faults", trace = dir + "/trace", out = dir + "/s.vqd";
    WriteFile(faults, "at 2 short 1\n");
    const Result r =
        Cli({"--image", image, "--faults", faults, "--trace", trace}, {"download", out, "--erase"});
    // One short reply is survived, while the fault table above needs two in a row to make the
    // download fail.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kDemoList);
    EXPECT_EQ(Run({PMX_CLI, "list", out}).out, kDemoList);
    // The read asked for 2 bytes and got 1. The very next transfer is standard request 9,
    // SET_CONFIGURATION, so the device is configured again before the word is asked for again.
    EXPECT_NE(ReadFile(trace).find("ctrl c0 41 0000 0000 2 500 -> 1\nctrl 00 9 "), std::string::npos);
}

TEST_F(DownloadCli, LayoutThatDoesNotFitTheTableIsNeverErased) {
    // A 41-byte memory behind a firmware word that selects 21 bytes.
    const std::string image = Image({"--demo"});
    const std::string trace = dir + "/trace", out = dir + "/m.vqd";
    // The image is built with its default layout and the simulator alone reports 0x0300. The
    // mismatch is noticed from the table: with the wrong sample size the oldest event's end does
    // not fall on a sample boundary.
    const Result r =
        Cli({"--image", image, "--firmware", "0x0300", "--trace", trace}, {"download", out, "--erase"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("the oldest event ends at 0x01541, not on a whole sample"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("the meter was not erased"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(trace).find("ctrl 40 13 "), std::string::npos);
}

TEST_F(DownloadCli, DamagedTableKeepsTheSoundEventsAndNeverErases) {
    const std::string image = DamagedImage(0xFFFFFF);
    const std::string out = dir + "/d.vqd", trace = dir + "/trace";
    // Without --erase a damaged entry is a warning: exit status 0, the two sound events saved and
    // one line naming the bad one. 0xFFFFFF lies far beyond the memory's last address, 0x1FFFF.
    Result r = Cli({"--image", image}, {"download", out});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "Memorija 2\t13/05/2024\t18:02:00\t01:30:00\t2715.65\n"
                     "Memorija 1\t13/05/2024\t6:45:10\t30:00\t698.28\n");
    EXPECT_NE(r.err.find("Memorija 3 end 0xFFFFFF out of range"), std::string::npos) << r.err;
    EXPECT_EQ(CountLines(WithoutArchiveLine(r.err), "\n"), 1);

    // The same download with --erase exits with 2, because erasing would destroy the event that
    // could not be read.
    r = Cli({"--image", image, "--trace", trace}, {"download", out, "--erase"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("the meter was not erased"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(trace).find("ctrl 40 13 "), std::string::npos);
    EXPECT_TRUE(Exists(out));
}

// The runs share one image and each starts from its full content, so the second and third
// downloads meet the same three events even after an erase.
TEST_F(DownloadCli, ADownloadLandsInTheArchiveOnce) {
    const std::string image = Image({"--demo"});
    const std::string archive = dir + "/arhiva.sqlite";
    Result r =
        Cli({"--image", image}, {"download", dir + "/a.vqd", "--site", "Zona A", "--archive", archive});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, kDemoList);
    EXPECT_EQ(r.err, "pmxflow-cli: Preuzimanje je u arhivi, mjesto \"Zona A\": novih zapisa 3.\n");
    const std::string saved = ReadFile(dir + "/a.vqd");
    // Again, without a site: the meter's serial finds it; nothing twice, and
    // the erase goes ahead.
    r = Cli({"--image", image}, {"download", dir + "/b.vqd", "--archive", archive, "--erase"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(
        r.err,
        "pmxflow-cli: Preuzimanje je u arhivi, mjesto \"Zona A\": novih zapisa 0, već arhiviranih 3.\n");
    const Result records = Run({PMX_CLI, "archive", "records", "Zona A", "--archive", archive});
    ASSERT_EQ(records.exitCode, 0) << records.err;
    // Three records after two downloads of the same events: the second run added none.
    EXPECT_EQ(CountLines(records.out, "\n"), 3) << records.out;
    EXPECT_EQ(ReadFile(dir + "/a.vqd"), saved); // the archive never touches a workspace

    // An archive that cannot be used fails neither the download nor the erase.
    const std::string foreign = dir + "/tudje.sqlite";
    // A plain text file stands where the archive should be. It must be refused by name and keep
    // its content, while the download itself still succeeds.
    WriteFile(foreign, "not an archive\n");
    r = Cli({"--image", image},
            {"download", dir + "/c.vqd", "--site", "Zona A", "--archive", foreign, "--erase"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("nije arhiva pmxflow"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFile(foreign), "not an archive\n");
    EXPECT_EQ(Run({PMX_CLI, "list", dir + "/c.vqd"}).out, kDemoList);
}

TEST_F(DownloadCli, EraseNeedsYes) {
    const std::string image = Image({"--demo"});
    const std::string trace = dir + "/trace";
    Result r = Cli({"--image", image, "--trace", trace}, {"erase"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("run erase --yes"), std::string::npos) << r.err;
    // The refusal comes before the meter is spoken to: the trace holds no control transfer at all.
    // A missing --yes gives status 1, a failure at the meter 2.
    EXPECT_EQ(ReadFile(trace).find("ctrl "), std::string::npos);

    const std::string script = dir + "/erase.sh";
    WriteFile(script, std::string("\"") + PMX_CLI + "\" erase --yes && \"" + PMX_CLI +
                          "\" info | grep 'event count'\n");
    // As in the first test, erase and info share one simulator run so that info sees the emptied
    // memory.
    r = Run({PMX_METER_SIM, "--image", image, "--", "/bin/sh", script});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "erased the meter's memory\nevent count: 0\n");

    const std::string faults = dir + "/faults";
    WriteFile(faults, "on 13 times 2 refuse 5\n");
    r = Cli({"--image", image, "--faults", faults}, {"erase", "--yes"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "pmxflow-cli: erasing the meter's memory failed (meter error code 5)\n");

    // An erase answered with garbage is not believed: the count is read back.
    WriteFile(faults, "on 13 garbage\n");
    r = Cli({"--image", image, "--faults", faults}, {"erase", "--yes"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "pmxflow-cli: the meter took the erase but still holds 3 events: its records are still "
                     "there\n");
}

TEST_F(DownloadCli, NoMeterWritesNothing) {
    const std::string faults = dir + "/faults", out = dir + "/n.vqd";
    WriteFile(faults, "after 0 unplug\n");
    // No image is given and the device is gone before the first transfer. OUT did not exist, so it
    // must not be created, not even empty.
    const Result r = Cli({"--faults", faults}, {"download", out, "--erase"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.err, "pmxflow-cli: no meter found (USB 04d8:fffd)\n");
    EXPECT_FALSE(Exists(out));
}

} // namespace
