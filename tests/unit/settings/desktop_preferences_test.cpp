// The window's own remembered things, beside the seven-number preferences.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "settings/desktop_preferences.h"

namespace {

TEST(DesktopPreferences, RoundTripRecentFilesFolderAndPlace) {
    const std::string dir = ::testing::TempDir() + "pmx-desktop-" + std::to_string(getpid());
    // A run that stopped halfway may have left this folder behind, and process numbers come round
    // again, so it is emptied before use.
    std::filesystem::remove_all(dir);
    const std::string path = dir + "/pmxflow/desktop.conf"; // the folder is made
    DesktopPreferences written;
    // Ten different names go in, newest first, so once name 5 is added again the list starts 5, 9.
    // The space and the non-ASCII letter have to survive the file as well.
    for (int i = 0; i < 10; ++i) RememberRecentFile(written, "/m/" + std::to_string(i) + " č.vqd");
    RememberRecentFile(written, "/m/5 č.vqd"); // again: moves to the top, once
    written.lastFolder = "/home/ana/mjerenja";
    written.x = -8;
    written.y = 20;
    written.width = 1200;
    written.height = 800;
    written.maximised = true;
    written.archiveFile = "/m/arhiva č.sqlite";
    written.archiveDownloads = false;
    ASSERT_TRUE(WriteDesktopPreferences(path, written));

    const DesktopPreferences read = ReadDesktopPreferences(path);
    // An assert, because the lines below index into the list.
    ASSERT_EQ(read.recentFiles.size(), DesktopPreferences::kRecentFiles);
    EXPECT_EQ(read.recentFiles[0], "/m/5 č.vqd");
    EXPECT_EQ(read.recentFiles[1], "/m/9 č.vqd");
    EXPECT_EQ(std::count(read.recentFiles.begin(), read.recentFiles.end(), "/m/5 č.vqd"), 1);
    EXPECT_EQ(read.lastFolder, written.lastFolder);
    EXPECT_EQ(read.x, -8);
    EXPECT_EQ(read.width, 1200);
    EXPECT_TRUE(read.maximised);
    EXPECT_EQ(read.archiveFile, written.archiveFile);
    EXPECT_FALSE(read.archiveDownloads);

    // Damaged lines are skipped; a missing file is a first run.
    std::ofstream(path) << "window 1 2 -5 x 0\nnonsense\nrecent \nfolder /a\n";
    // The temporary stream closes at the end of its statement, so the text is complete before this
    // read. The window line holds -5 and x, so width stays 0; "recent " names no file and adds
    // nothing; the folder line after them still counts.
    const DesktopPreferences damaged = ReadDesktopPreferences(path);
    EXPECT_EQ(damaged.width, 0);
    EXPECT_TRUE(damaged.archiveDownloads); // on unless turned off
    EXPECT_TRUE(damaged.recentFiles.empty());
    EXPECT_EQ(damaged.lastFolder, "/a");
    EXPECT_EQ(ReadDesktopPreferences(dir + "/nema.conf").width, 0);
    std::filesystem::remove_all(dir);
}

} // namespace
