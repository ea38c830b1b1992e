#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "records/workspace_file.h"

namespace fs = std::filesystem;

namespace {

class WorkspaceSave : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("pmx_save_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        Storage s("5/03/2010 14:31:00", 1000, 1, 0, 0, 1);
        for (int i = 0; i < 20000; ++i) s.AddSample(i, 1, 2, 3);
        records.push_back(s);
    }
    void TearDown() override { fs::remove_all(dir); }
    wxString Path(const std::string& name) const { return wxString::FromUTF8((dir / name).string()); }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Only the given names are left in the folder: no temporary file stays behind.
    void ExpectOnly(std::initializer_list<std::string> names) const {
        std::set<std::string> found;
        for (const auto& e : fs::directory_iterator(dir)) found.insert(e.path().filename().string());
        EXPECT_EQ(found, std::set<std::string>(names));
    }
    fs::path dir;
    std::vector<Storage> records;
};

TEST_F(WorkspaceSave, ReplacesTheOldFileAndKeepsItsPermissions) {
    const fs::path file = dir / "w.vqd";
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const WorkspaceWriteResult r = WriteWorkspace(Path("w.vqd"), records);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.message.empty());
    EXPECT_EQ(ReadAll(file), WorkspaceBytes(records));
    EXPECT_EQ(fs::status(file).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ExpectOnly({"w.vqd"});
}

TEST_F(WorkspaceSave, ThroughASymbolicLinkTheTargetIsReplaced) {
    std::ofstream(dir / "real.vqd") << "old";
    fs::create_symlink(dir / "real.vqd", dir / "link.vqd");
    ASSERT_TRUE(WriteWorkspace(Path("link.vqd"), records).ok);
    EXPECT_TRUE(fs::is_symlink(dir / "link.vqd"));
    EXPECT_EQ(ReadAll(dir / "real.vqd"), WorkspaceBytes(records));
}

TEST_F(WorkspaceSave, FailuresNameThePathAndLeaveNoFile) {
    fs::create_directories(dir / "folder.vqd");
    std::ofstream(dir / "plain") << "x";
    for (const std::string name : {"folder.vqd", "missing/w.vqd", "plain/w.vqd"}) {
        const WorkspaceWriteResult r = WriteWorkspace(Path(name), records);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_NE(r.message.Find(Path(name)), wxNOT_FOUND) << r.message;
        EXPECT_TRUE(r.message.StartsWith(wxString(L"Nije mogu\u0107e spremiti radni prostor"))) << r.message;
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder.vqd"));
    EXPECT_FALSE(WriteWorkspace("", records).ok);
    ExpectOnly({"folder.vqd", "plain"});
}

// Replacing a FIFO or a device node by a file would break whatever uses it:
// refused, and the thing is left as it was.
TEST_F(WorkspaceSave, WhatIsNotAFileIsRefused) {
    ASSERT_EQ(mkfifo((dir / "fifo.vqd").c_str(), 0600), 0);
    fs::create_symlink(dir / "fifo.vqd", dir / "link.vqd");
    std::vector<std::string> names{"fifo.vqd", "link.vqd"};
    // A private node with the numbers of the null device (never the machine's own).
    if (geteuid() == 0 && mknod((dir / "device.vqd").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        names.push_back("device.vqd");
    for (const std::string& name : names) {
        const WorkspaceWriteResult r = WriteWorkspace(Path(name), records);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_EQ(r.message, wxString(L"Nije mogu\u0107e spremiti radni prostor u datoteku ") + Path(name) +
                                 L": to nije obi\u010dna datoteka.")
            << r.message;
    }
    EXPECT_TRUE(fs::is_fifo(dir / "fifo.vqd"));
    EXPECT_TRUE(fs::is_symlink(dir / "link.vqd"));
    if (names.size() == 3) {
        EXPECT_TRUE(fs::is_character_file(dir / "device.vqd"));
    }
    // No temporary file stays behind.
    std::set<std::string> found;
    for (const auto& e : fs::directory_iterator(dir)) found.insert(e.path().filename().string());
    EXPECT_EQ(found, std::set<std::string>(names.begin(), names.end()));
}

// A disk that fills up half way (here a file size limit): the old file stays
// as it was and the half-written temporary file is removed.
TEST_F(WorkspaceSave, DiskFullLeavesTheOldFileIntact) {
    const fs::path file = dir / "w.vqd";
    std::ofstream(file) << "the old workspace";
    rlimit old;
    getrlimit(RLIMIT_FSIZE, &old);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const WorkspaceWriteResult r = WriteWorkspace(Path("w.vqd"), records);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.message.Find(Path("w.vqd")), wxNOT_FOUND);
    EXPECT_NE(r.message.Find("Prethodna datoteka nije promijenjena"), wxNOT_FOUND) << r.message;
    EXPECT_EQ(ReadAll(file), "the old workspace");
    ExpectOnly({"w.vqd"});
}

// A file marked read-only is the user's "do not change this": the save is
// refused rather than replacing it (which would also cut its hard links).
TEST_F(WorkspaceSave, AReadOnlyFileIsRefusedAndKeepsItsLinks) {
    const fs::path file = dir / "w.vqd";
    std::ofstream(file) << "the old workspace";
    fs::create_hard_link(file, dir / "link.vqd");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    const WorkspaceWriteResult r = WriteWorkspace(Path("w.vqd"), records);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.StartsWith(wxString(L"Nije mogu\u0107e spremiti radni prostor u datoteku ") +
                                     Path("w.vqd")))
        << r.message;
    EXPECT_NE(r.message.Find("Prethodna datoteka nije promijenjena"), wxNOT_FOUND) << r.message;
    EXPECT_EQ(ReadAll(file), "the old workspace");
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    ExpectOnly({"w.vqd", "link.vqd"});
}

// The temporary name is longer than the file's own; names up to the file
// system's limit (255 bytes) must still save.
TEST_F(WorkspaceSave, NamesUpToTheFileSystemLimitSave) {
    std::string accented;
    while (accented.size() + 2 <= 255 - 4) accented += "\xC4\x8D"; // "č", two bytes
    for (const std::string& name :
         {std::string(240, 'a') + ".vqd", std::string(251, 'b') + ".vqd", accented + ".vqd"}) {
        ASSERT_LE(name.size(), 255u);
        std::ofstream(dir / name) << "old";
        const WorkspaceWriteResult r = WriteWorkspace(Path(name), records);
        ASSERT_TRUE(r.ok) << name.size() << " bytes: " << r.message;
        EXPECT_EQ(ReadAll(dir / name), WorkspaceBytes(records));
        ExpectOnly({name});
        fs::remove(dir / name);
    }
}

// Saving someone else's file (as root, or through group write permission)
// keeps its owner and group where the system allows it.
TEST_F(WorkspaceSave, TheOwnerAndGroupAreKept) {
    const fs::path file = dir / "w.vqd";
    std::ofstream(file) << "old";
    const bool root = geteuid() == 0;
    const uid_t owner = root ? 4321 : geteuid();
    const gid_t group = root ? 4321 : getegid();
    ASSERT_EQ(chown(file.c_str(), owner, group), 0);
    ASSERT_TRUE(WriteWorkspace(Path("w.vqd"), records).ok);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, owner);
    EXPECT_EQ(st.st_gid, group);
}

} // namespace
