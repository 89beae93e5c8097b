#include "util/fileutil.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/headless.h"
#include "util/prompts.h"
#include "util/text.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::Headless;
using test::RunEnd;

struct CopyWithRetryTest : ::testing::Test {
    Headless h;
    std::vector<std::string> bottomLines;  // row 25 at every key wait
    int bottomColour = -1;                 // its first cell's colour at the last wait
    CopyWithRetryTest() {
        fileFaults = FileFaults{};
        h.atKeyWait = [this] {
            bottomLines.push_back(TrimRight(h.Row(25)));
            bottomColour = h.Foreground(25, 1);
        };
    }
    ~CopyWithRetryTest() override { fileFaults = FileFaults{}; }
};

TEST_F(CopyWithRetryTest, UtilitiesReturnCodes) {
    EXPECT_EQ(FileExists("NONE.BGT"), kFileNotFound);
    EXPECT_EQ(FileExists("NODIR/NONE.BGT"), kPathNotFound);
    fs::create_directory("BUDGETS");
    EXPECT_EQ(FileExists("BUDGETS"), kFileOk);
    EXPECT_EQ(DeleteFile("BUDGETS/NONE.BGT"), kFileNotFound);
    h.WriteBytes("A.BGT", {1, 2});
    EXPECT_EQ(CopyFile("A.BGT", "BUDGETS/A.BAK"), kFileOk);
    EXPECT_EQ(DeleteFile("A.BGT"), kFileOk);
    EXPECT_EQ(FileExists("A.BGT"), kFileNotFound);
    EXPECT_EQ(h.ReadBytes("BUDGETS/A.BAK"), (std::vector<uint8_t>{1, 2}));
}

TEST_F(CopyWithRetryTest, SuccessAsksNothing) {
    bool copied = false;
    h.WriteBytes("A.BGT", {3});
    std::string source = "A.BGT";
    EXPECT_EQ(h.Run([&] { copied = CopyWithRetry(source, "A.BAK"); }), RunEnd::Returned);
    EXPECT_TRUE(copied);
    EXPECT_EQ(h.ReadBytes("A.BAK"), (std::vector<uint8_t>{3}));
    EXPECT_TRUE(bottomLines.empty());
}

TEST_F(CopyWithRetryTest, MissingSourceIgnoredReportsNoCopy) {
    bool copied = false;
    std::string source = "BUDGETS/NONE.BGT";
    h.Press("i");
    EXPECT_EQ(h.Run([&] { copied = CopyWithRetry(source, "NONE.BAK"); }), RunEnd::Returned);
    EXPECT_EQ(bottomLines,
              (std::vector<std::string>{"Unable to find BUDGETS/NONE.BGT. <R>:Retry  <I>:Ignore  <Q>:Quit"}));
    EXPECT_EQ(bottomColour, 12);
    EXPECT_FALSE(copied);
    EXPECT_EQ(FileExists("NONE.BAK"), kFileNotFound);
    EXPECT_EQ(TrimRight(h.Row(25)), "");
}

TEST_F(CopyWithRetryTest, AMissingDestinationFolderIsNamedNotTheSource) {
    h.WriteBytes("A.BGT", {1});
    bool copied = true;
    h.Press("i");
    h.Run([&] { copied = CopyWithRetry("A.BGT", "BACKUP/A.BAK"); });
    EXPECT_EQ(bottomLines, (std::vector<std::string>{"Unable to find BACKUP/. <R>:Retry  <I>:Ignore  <Q>:Quit"}));
    EXPECT_FALSE(copied);
}

TEST_F(CopyWithRetryTest, WriteProtectedDestinationSaysCopy) {
    bool copied = false;
    h.WriteBytes("A.BGT", {1});
    h.WriteBytes("A.BAK", {9, 9});
    fileFaults.failWrites = -1;
    fileFaults.code = kWriteProtected;
    std::string source = "A.BGT";
    h.Press("I");
    h.Run([&] { copied = CopyWithRetry(source, "A.BAK"); });
    EXPECT_EQ(bottomLines, (std::vector<std::string>{"Unable to copy A.BGT. <R>:Retry  <I>:Ignore  <Q>:Quit"}));
    EXPECT_FALSE(copied);
    EXPECT_EQ(h.ReadBytes("A.BAK"), (std::vector<uint8_t>{9, 9}));
}

TEST_F(CopyWithRetryTest, RetryCopiesOnceTheSourceIsThere) {
    bool copied = false;
    std::string source = "A.BGT";
    int waits = 0;
    h.atKeyWait = [&] {
        if (++waits == 3) h.WriteBytes("A.BGT", {4, 5});  // there for the second retry only
    };
    h.Press("x R R");  // a refused key chirps and the prompt stays
    EXPECT_EQ(h.Run([&] { copied = CopyWithRetry(source, "A.BAK"); }), RunEnd::Returned);
    EXPECT_EQ(waits, 3);
    EXPECT_TRUE(copied);
    EXPECT_EQ(h.ReadBytes("A.BAK"), (std::vector<uint8_t>{4, 5}));
}

TEST_F(CopyWithRetryTest, QuitDeclinedRetriesAndQuitConfirmedEnds) {
    bool copied = false;
    std::string source = "NONE.BGT";
    h.Press("q n i");
    EXPECT_EQ(h.Run([&] { copied = CopyWithRetry(source, "NONE.BAK"); }), RunEnd::Returned);
    ASSERT_EQ(bottomLines.size(), 3u);
    EXPECT_EQ(bottomLines[1], "Quit for sure? (Y/N)");
    EXPECT_EQ(bottomLines[2], bottomLines[0]);  // asked again after the declined quit
    EXPECT_FALSE(copied);

    source = "NONE.BGT";
    h.Press("Q Y");
    EXPECT_EQ(h.Run([&] { copied = CopyWithRetry(source, "NONE.BAK"); }), RunEnd::ProgramEnded);
}

}  // namespace
}  // namespace zb
