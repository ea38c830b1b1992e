// Runs the built pmxflow-cli on workspace files.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

// This layout starts straight with the record count, 3, and its records carry no date, so list
// prints empty date and time columns for them. Record A has one sample, and its last number, 4, is
// the volume that list shows.
const char kVersion0[] = "3\nA\n1000\n98\n1\n0\n1\n1.5 2 3 4\nB\n500\n112\n0\n5\n0\nC\n250\n8\n0\n0\n0\n";
// Here a version line precedes the count, and a sample reads time, flow, pressure, volume. The
// literal is split before "akovec" because "a" is a hex digit and would be taken into the \x8c
// escape. Tests below use byte offsets into this text, so a changed field moves them.
const char kVersion3[] =
    "460000\n2\n\xc4\x8c"
    "akovec\n5/06/2011 9:07:03\nInfo, s zarezom\n77\n1000\n16\n1 2\n0\n2\n"
    "1 36 0.5 0.01\n2 18 0.25 0.015\nDrugi\n1/01/2012 10:00:00\n\n0\n60000\n98\n1 2\n0\n0\n";

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class CliRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() /
              ("pmx_cli_" + std::to_string(getpid()) + "_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Put("v0.vqd", kVersion0);
        Put("v3.vqd", kVersion3);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Put(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // a later Cli call reads them.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // A missing file gives an empty string, just as an empty one does; use Exists to tell them
    // apart.
    std::string Get(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // The shell changes into dir first, so file names in args are relative to it, and it splits
    // args at spaces. A run that blocks is ended by timeout after 60 seconds with exit code 124,
    // which no test expects.
    Outcome Cli(const std::string& args) const {
        const std::string command =
            "cd '" + dir.string() + "' && timeout 60 '" PMX_CLI "' " + args + " >stdout.txt 2>stderr.txt";
        const int raw = std::system(command.c_str());
        // Braced initializers run left to right and finish before the removals below, so both
        // captures are read before they are deleted.
        Outcome run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Get("stdout.txt"), Get("stderr.txt")};
        fs::remove(dir / "stdout.txt");
        fs::remove(dir / "stderr.txt");
        return run;
    }
    bool Exists(const std::string& name) const { return fs::exists(dir / name); }

    fs::path dir;
};

// Counts newline characters, so a last line without one is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(CliRecords, ListShowsTheFiveColumns) {
    const Outcome v0 = Cli("list v0.vqd");
    EXPECT_EQ(v0.status, 0) << v0.err;
    EXPECT_EQ(v0.out, "A\t\t\t00:01\t4.00\nB\t\t\t00:00\t0.00\nC\t\t\t00:00\t0.00\n");
    const Outcome v3 = Cli("list v3.vqd");
    // Two samples 1000 ms apart make 00:02. The last volume, 0.015, prints as 0.01 because its
    // nearest binary value lies just below 0.015.
    EXPECT_EQ(v3.out, "\xc4\x8c"
                      "akovec\t5/06/2011\t9:07:03\t00:02\t0.01\nDrugi\t1/01/2012\t10:00:00\t00:00\t0.00\n");
}

TEST_F(CliRecords, ExportCsvUsesTheFlowUnitOpeningLeaves) {
    const Outcome r = Cli("export-csv v3.vqd 1 izvoz");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string path = (dir / "izvoz.csv").string();
    // The name izvoz gains the .csv ending. Rows put volume before pressure, the reverse of the
    // workspace order, and the information text is quoted because it holds a comma.
    EXPECT_EQ(Get("izvoz.csv"), "\xEF\xBB\xBF"
                                "File Name," +
                                    path +
                                    "\n"
                                    "Title,\xc4\x8c"
                                    "akovec 5/06/2011 9:07:03\n"
                                    "Information,\"Info, s zarezom\"\n"
                                    "Flow Measurement,,M\xc2\xb3/h\n"
                                    "Pressure Measurement,,KPa\n"
                                    "Vrijeme (s),Protok (M\xc2\xb3/h),Volumen (M\xc2\xb3),Tlak (KPa)\n"
                                    "1.00,36.00,0.01,0.50\n"
                                    "2.00,18.00,0.01,0.25\n");
    ASSERT_EQ(Cli("export-csv v3.vqd 2 drugi.csv --flow-unit 1").status, 0);
    const std::string second = Get("drugi.csv");
    EXPECT_NE(second.find("Vrijeme (s),Protok (L/s),Volumen (L),Tlak (Bar)\n"), std::string::npos);
    // Five description lines and the column heads: the second record has no samples, so no data
    // rows follow.
    EXPECT_EQ(Lines(second), 6);
}

TEST_F(CliRecords, ConvertWritesVersion4) {
    ASSERT_EQ(Cli("convert v3.vqd out.vqd").status, 0);
    const std::string out = Get("out.vqd");
    const WorkspaceReadResult in = ReadWorkspaceBytes(kVersion3, "v3.vqd");
    EXPECT_EQ(out, WorkspaceBytes(in.records));
    // The comparison above leans on the library's own writer; this literal pins the new version
    // line independently. The 27 bytes are 7 for the version, 2 for the count, 9 for the title
    // line and 9 for the date.
    EXPECT_EQ(out.substr(0, 27), "480000\n2\n\xc4\x8c"
                                 "akovec\n5/06/2011");
    EXPECT_EQ(Cli("list out.vqd").out, Cli("list v3.vqd").out);
}

TEST_F(CliRecords, FailuresGiveOneLineAndNoOutputFile) {
    // Byte 60 falls just after the line "1000" of the first record, so the file ends before that
    // record's sample count and samples.
    Put("cut.vqd", std::string(kVersion3).substr(0, 60));
    struct Case {
        const char* args;
        int status;
        const char* output;
    };
    // Status 2 means the files or the record asked for could not be used, status 1 that the
    // arguments themselves are wrong. Record 4 of three is therefore 2, while record 0 or x is 1.
    for (const Case c :
         {Case{"convert missing.vqd o.vqd", 2, "o.vqd"}, Case{"convert cut.vqd o.vqd", 2, "o.vqd"},
          Case{"export-csv cut.vqd 1 o.csv", 2, "o.csv"}, Case{"export-csv v0.vqd 4 o.csv", 2, "o.csv"},
          Case{"export-csv v0.vqd 1 no/such/o.csv", 2, "no"}, Case{"list cut.vqd", 2, ""},
          Case{"export-csv v0.vqd x o.csv", 1, "o.csv"}, Case{"export-csv v0.vqd 0 o.csv", 1, "o.csv"},
          Case{"export-csv v0.vqd 1 o.csv --flow-unit 4", 1, "o.csv"}, Case{"convert v0.vqd", 1, ""}}) {
        const Outcome r = Cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        if (c.status == 2) {
            EXPECT_EQ(Lines(r.err), 1) << c.args << ": " << r.err;
            EXPECT_EQ(r.err.rfind("pmxflow-cli: ", 0), 0u) << r.err;
        }
        EXPECT_TRUE(r.out.empty()) << c.args;
        // An empty name marks a case without an output file. For no/such/o.csv the name checked is
        // the top folder, which shows that missing folders are not created.
        if (*c.output) {
            EXPECT_FALSE(Exists(c.output)) << c.args;
        }
    }
}

// A FIFO given as input would block the read; a FIFO, a device or a folder
// given as output would be replaced by a file (or a file written beside it).
TEST_F(CliRecords, WhatIsNotAFileIsRefused) {
    ASSERT_EQ(mkfifo((dir / "fifo.vqd").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    // Making a device node needs root, and may fail even then, so the device case runs only where
    // mknod succeeded.
    const bool device =
        geteuid() == 0 && mknod((dir / "dev.vqd").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    struct Case {
        std::string args;
        std::string err;
    };
    std::vector<Case> cases{
        {"list fifo.vqd", "Cannot open File for Reading: fifo.vqd"},
        {"convert fifo.vqd o.vqd", "Cannot open File for Reading: fifo.vqd"},
        {"export-csv fifo.vqd 1 o.csv", "Cannot open File for Reading: fifo.vqd"},
        {"convert v3.vqd fifo.vqd", "fifo.vqd is not a regular file: nothing written"},
        {"export-csv v3.vqd 1 folder", "folder is not a regular file: nothing written"},
        {"export-csv v3.vqd 1 fifo.csv", "fifo.csv is not a regular file: nothing written"},
    };
    if (device) cases.push_back({"convert v3.vqd dev.vqd", "dev.vqd is not a regular file: nothing written"});
    for (const Case& c : cases) {
        const Outcome r = Cli(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_EQ(r.err, "pmxflow-cli: " + c.err + "\n") << c.args;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.vqd"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.csv"));
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    // An output name without an ending gains .csv, so the refusal of "folder" must not turn into a
    // file next to it.
    EXPECT_FALSE(Exists("folder.csv"));
    EXPECT_FALSE(Exists("o.vqd"));
    EXPECT_FALSE(Exists("o.csv"));
    if (device) {
        EXPECT_TRUE(fs::is_character_file(dir / "dev.vqd"));
    }
}

// export-csv never writes over the workspace it reads, under any of its names.
TEST_F(CliRecords, ExportCsvRefusesItsOwnInput) {
    Put("ws.csv", kVersion3);
    fs::create_symlink(dir / "ws.csv", dir / "link.csv");
    // The same file is reached directly, through the added .csv ending, and through a symbolic
    // link, so comparing the names as typed would not be enough.
    for (const char* out : {"ws.csv", "ws", "link.csv"}) {
        const Outcome r = Cli(std::string("export-csv ws.csv 1 ") + out);
        EXPECT_EQ(r.status, 2) << out;
        EXPECT_NE(r.err.find("is the workspace being read: nothing written\n"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Get("ws.csv"), kVersion3);
    EXPECT_EQ(Cli("convert ws.csv ws.csv").status, 0); // an in-place rewrite stays possible
    EXPECT_EQ(Cli("list ws.csv").out, Cli("list v3.vqd").out);
}

// A workspace holding more records than its count line says is damaged:
// nothing is listed short and nothing is written over it.
TEST_F(CliRecords, RecordsBeyondTheCountAreDamage) {
    std::string text = kVersion3;
    // Index 7 is the count, right after the seven bytes of "460000\n"; the record Drugi now lies
    // beyond it.
    text[7] = '1';
    Put("t.vqd", text);
    for (const char* args : {"list t.vqd", "convert t.vqd t.vqd"}) {
        const Outcome r = Cli(args);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.err.find("t.vqd"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // The in-place convert must leave the bytes alone, or the uncounted second record would be
    // lost.
    EXPECT_EQ(Get("t.vqd"), text);
}

} // namespace
