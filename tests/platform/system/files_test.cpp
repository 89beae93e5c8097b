#include "platform/system/files.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/platform.h"
#include "platform/system/prints_folder.h"
#include "platform/system/signals.h"
#include "support/headless.h"

namespace zb {
namespace {

namespace fs = std::filesystem;
using test::Headless;

struct FilesTest : ::testing::Test {
    Headless h;
    FilesTest() { fileFaults = FileFaults{}; }
    ~FilesTest() override { fileFaults = FileFaults{}; }

    std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }
    // Directory entries other than the given ones (left-over temporary files).
    std::vector<std::string> Names(const std::string& directory = ".") {
        std::vector<std::string> names;
        EXPECT_EQ(ListDirectory(directory, names), kFileOk);
        return names;
    }
    // True when permission bits do not bind this process (run as the superuser).
    bool PermissionsIgnored() {
        fs::create_directory("probe");
        fs::permissions("probe", fs::perms::owner_read | fs::perms::owner_exec);
        bool written = static_cast<bool>(std::ofstream("probe/x"));
        fs::permissions("probe", fs::perms::owner_all);
        fs::remove_all("probe");
        return written;
    }
};

TEST_F(FilesTest, ErrnoCodes) {
    struct Case {
        int errorNumber;
        int code;
    } cases[] = {{ENOENT, 258}, {ENOTDIR, 259}, {EACCES, 261}, {EPERM, 261}, {ENOMEM, 264},
                 {ENOSPC, 10},  {EROFS, kWriteProtected}, {EIO, kGeneralFailure}};
    for (const auto& c : cases) EXPECT_EQ(ResultFromErrno(c.errorNumber), c.code) << c.errorNumber;
    EXPECT_GT(kWriteProtected, 0);
    EXPECT_LT(kWriteProtected, 256);
    EXPECT_LT(kGeneralFailure, 256);
}

TEST_F(FilesTest, AnyDirectoryEntryExists) {
    h.WriteBytes("plain", {1});
    fs::create_directory("folder");
    h.WriteBytes("locked", {1});
    fs::permissions("locked", fs::perms::owner_read);
    fs::create_symlink("nowhere", "dangling");
    for (const char* name : {"plain", "folder", "locked", "dangling"}) {
        EXPECT_EQ(EntryExists(name), kFileOk) << name;
    }
    EXPECT_EQ(EntryExists("missing"), kFileNotFound);
    EXPECT_EQ(EntryExists("missing/plain"), kPathNotFound);
    EXPECT_EQ(EntryExists("plain/inside"), kPathNotFound);  // a file used as a directory
    EXPECT_EQ(EntryExists(""), kFileNotFound);
}

TEST_F(FilesTest, ReadAndReplaceWholeFiles) {
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile("missing", bytes), kFileNotFound);
    EXPECT_EQ(ReplaceFile("missing-dir/new", Bytes("x")), kPathNotFound);

    std::vector<uint8_t> big(200000);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    ASSERT_EQ(ReplaceFile("data", big), kFileOk);
    ASSERT_EQ(ReadWholeFile("data", bytes), kFileOk);
    EXPECT_EQ(bytes, big);

    ASSERT_EQ(ReplaceFile("data", {}), kFileOk);
    EXPECT_TRUE(h.ReadBytes("data").empty());
    fs::create_directory("folder");
    EXPECT_EQ(ReadWholeFile("folder", bytes), kAccessDenied);
    EXPECT_EQ(ReplaceFile("folder", Bytes("x")), kAccessDenied);
    EXPECT_EQ(Names(), (std::vector<std::string>{"data", "folder"}));
}

TEST_F(FilesTest, ReplaceKeepsPermissionBits) {
    h.WriteBytes("data", {1});
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(ReplaceFile("data", Bytes("new")), kFileOk);
    EXPECT_EQ(fs::status("data").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FilesTest, InjectedFaultsKeepTheOldFile) {
    h.WriteBytes("data", {1, 2, 3});
    fileFaults.failWrites = 1;
    fileFaults.code = kDiskFull;
    EXPECT_EQ(ReplaceFile("data", Bytes("new contents")), kDiskFull);
    EXPECT_EQ(h.ReadBytes("data"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReplaceFile("data", Bytes("ok")), kFileOk);  // only the next write failed

    fileFaults.failWrites = -1;
    fileFaults.code = kWriteProtected;
    fileFaults.pathContains = ".BAK";
    h.WriteBytes("source", {9});
    EXPECT_EQ(CopyFileKeepingTime("source", "data"), kFileOk);
    EXPECT_EQ(CopyFileKeepingTime("source", "X.BAK"), kWriteProtected);
    EXPECT_EQ(RemoveFile("X.BAK"), kWriteProtected);
    EXPECT_EQ(CopyFileKeepingTime("source", "Y.BAK"), kWriteProtected);
    EXPECT_EQ(fileFaults.injected, 4);
    EXPECT_EQ(Names(), (std::vector<std::string>{"data", "source"}));
}

// A replacement or copy that fails part-way (a short write and then a full disk, a
// failed flush, a failed rename) leaves the old file whole and no temporary file.
TEST_F(FilesTest, FaultsInsideTheWriteKeepTheOldFileAndLeaveNoTemporary) {
    const std::vector<uint8_t> old{1, 2, 3};
    std::vector<uint8_t> large(100000);
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<uint8_t>(i % 253);
    h.WriteBytes("source", large);
    struct Case {
        FaultStage stage;
        int code;
    };
    for (const Case& c : {Case{FaultStage::ShortWrite, kDiskFull}, Case{FaultStage::Sync, kGeneralFailure},
                          Case{FaultStage::Rename, kAccessDenied}}) {
        SCOPED_TRACE(static_cast<int>(c.stage));
        for (bool copy : {false, true}) {
            h.WriteBytes("data", old);
            fileFaults = FileFaults{};
            fileFaults.failWrites = 1;
            fileFaults.stage = c.stage;
            fileFaults.code = c.code;
            const int result = copy ? CopyFileKeepingTime("source", "data") : ReplaceFile("data", large);
            EXPECT_EQ(result, c.code);
            EXPECT_EQ(fileFaults.injected, 1);
            EXPECT_EQ(h.ReadBytes("data"), old);
            EXPECT_EQ(Names(), (std::vector<std::string>{"data", "source"}));
        }
    }
    fileFaults = FileFaults{};
    fileFaults.failWrites = 1;
    fileFaults.stage = FaultStage::Rename;
    EXPECT_EQ(RemoveFile("data"), kFileOk) << "a staged fault spares the operations without that stage";
}

TEST_F(FilesTest, ReadOnlyDirectoryRefusesChanges) {
    if (PermissionsIgnored()) GTEST_SKIP() << "permission bits do not bind this user";
    fs::create_directory("ro");
    h.WriteBytes("ro/old", {5});
    h.WriteBytes("source", {6});
    fs::permissions("ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(ReplaceFile("ro/old", Bytes("x")), kAccessDenied);
    EXPECT_EQ(CopyFileKeepingTime("source", "ro/new"), kAccessDenied);
    EXPECT_EQ(RemoveFile("ro/old"), kAccessDenied);
    fs::permissions("ro", fs::perms::owner_all);
    EXPECT_EQ(h.ReadBytes("ro/old"), (std::vector<uint8_t>{5}));
}

TEST_F(FilesTest, CopyKeepsBytesAndModificationTime) {
    std::vector<uint8_t> data(61440 * 2 + 17);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i % 251);
    h.WriteBytes("source", data);
    h.WriteBytes("empty", {});
    auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
    fs::last_write_time("source", old);
    fs::last_write_time("empty", old);
    h.WriteBytes("target", {1, 2});

    ASSERT_EQ(CopyFileKeepingTime("source", "target"), kFileOk);
    EXPECT_EQ(h.ReadBytes("target"), data);
    EXPECT_EQ(fs::last_write_time("target"), old);
    ASSERT_EQ(CopyFileKeepingTime("empty", "copy-of-empty"), kFileOk);
    EXPECT_TRUE(h.ReadBytes("copy-of-empty").empty());
    int64_t sourceTime = 0, copyTime = 0;
    EXPECT_EQ(FileModificationTime("empty", sourceTime), kFileOk);
    EXPECT_EQ(FileModificationTime("copy-of-empty", copyTime), kFileOk);
    EXPECT_EQ(sourceTime, copyTime);
}

TEST_F(FilesTest, FailedCopyLeavesNoPartialDestination) {
    h.WriteBytes("target", {7, 7});
    EXPECT_EQ(CopyFileKeepingTime("missing", "target"), kFileNotFound);
    EXPECT_EQ(CopyFileKeepingTime("nodir/missing", "target"), kPathNotFound);
    h.WriteBytes("source", {1});
    EXPECT_EQ(CopyFileKeepingTime("source", "nodir/target"), kPathNotFound);
    fs::create_directory("folder");
    EXPECT_EQ(CopyFileKeepingTime("folder", "target"), kAccessDenied);
    EXPECT_EQ(h.ReadBytes("target"), (std::vector<uint8_t>{7, 7}));
    EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "source", "target"}));
}

TEST_F(FilesTest, DirectoriesDeleteAndRename) {
    EXPECT_EQ(MakeDirectory("sub"), kFileOk);
    EXPECT_EQ(MakeDirectory("sub"), kFileOk);
    EXPECT_TRUE(IsDirectory("sub"));
    EXPECT_EQ(MakeDirectory("none/sub"), kPathNotFound);
    h.WriteBytes("sub/B", {});
    h.WriteBytes("sub/A", {});
    std::vector<std::string> names;
    EXPECT_EQ(ListDirectory("sub", names), kFileOk);
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(ListDirectory("none", names), kFileNotFound);

    EXPECT_EQ(RemoveFile("sub"), kAccessDenied);  // never a directory
    EXPECT_EQ(RemoveFile("sub/A"), kFileOk);
    EXPECT_EQ(RemoveFile("sub/A"), kFileNotFound);
    EXPECT_EQ(RemoveFile("none/A"), kPathNotFound);
    EXPECT_EQ(RenameEntry("sub/B", "sub/C"), kFileOk);
    EXPECT_EQ(EntryExists("sub/C"), kFileOk);
    EXPECT_EQ(RenameEntry("sub/B", "sub/D"), kFileNotFound);
}

TEST_F(FilesTest, RunLockExcludesOtherProcesses) {
    ASSERT_EQ(LockForRun((h.dir / "LOCK").string()), kFileOk);
    EXPECT_EQ(LockForRun((h.dir / "LOCK").string()), kFileOk);  // held already
    std::string other = "flock -n -E 42 '" + (h.dir / "LOCK").string() + "' true";
    int status = std::system(other.c_str());
    ASSERT_NE(status, -1);
    EXPECT_EQ(WEXITSTATUS(status), 42);
}

// A new headless run starts as a new process would: the last run's lock let go, and
// new files made under the user's own mask again.
TEST_F(FilesTest, ANewRunHoldsNoLockAndHasTheUsersMask) {
    const std::string lock = (h.dir / "LOCK").string();
    const mode_t users = ::umask(022);
    ASSERT_EQ(LockForRun(lock), kFileOk);
    MakeNewFilesOwnerOnly();
    StartHeadless();
    const mode_t now = ::umask(022);
    EXPECT_EQ(now, 022);
    const int status = std::system(("flock -n -E 42 '" + lock + "' true").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the lock is still held";
    ::umask(users);
}

TEST_F(FilesTest, ARunLockIsNeverTakenThroughALinkOrOnAFolder) {
    fs::create_directory("outside");
    fs::create_symlink(fs::absolute("outside/planted"), "LINKED.LCK");
    EXPECT_EQ(LockForRun((h.dir / "LINKED.LCK").string()), kAccessDenied);
    EXPECT_FALSE(fs::exists("outside/planted")) << "nothing is created where the link points";
    fs::create_directory("FOLDER.LCK");
    EXPECT_EQ(LockForRun((h.dir / "FOLDER.LCK").string()), kAccessDenied);
}

TEST_F(FilesTest, OnlyLeftTemporaryFilesOfTheExactPatternAreRemoved) {
    fs::create_directory("D");
    for (const char* name : {"D/.zbtmp-a1B2c3", "D/.zbtmp-ZZZZZZ", "D/.zbtmp-a1B2c", "D/.zbtmp-a1B2c3d",
                             "D/x.zbtmp-a1B2c3", "D/.zbtmp-a1.2c3", "D/REGISTRY.BGT"}) {
        std::ofstream(name) << "x";
    }
    fs::create_directory("D/.zbtmp-folder");
    fs::create_symlink(fs::absolute("D/REGISTRY.BGT"), "D/.zbtmp-linked");
    const auto twoHoursAgo = fs::last_write_time("D/REGISTRY.BGT") - std::chrono::hours(2);
    for (const auto& entry : fs::directory_iterator("D")) fs::last_write_time(entry.path(), twoHoursAgo);
    EXPECT_EQ(RemoveStaleTemporaries("D/"), 2);
    EXPECT_EQ(Names("D"), (std::vector<std::string>{".zbtmp-a1.2c3", ".zbtmp-a1B2c", ".zbtmp-a1B2c3d", ".zbtmp-folder",
                                                    ".zbtmp-linked", "REGISTRY.BGT", "x.zbtmp-a1B2c3"}));
    EXPECT_EQ(RemoveStaleTemporaries("NO-SUCH/"), 0);
}

TEST_F(FilesTest, ResultsInTheSystemsWords) {
    std::vector<uint8_t> bytes;
    const int code = ReadWholeFile("missing", bytes);
    EXPECT_EQ(ResultText(code), "No such file or directory");
    EXPECT_EQ(ResultText(kDiskFull), "No space left on device");
    EXPECT_EQ(ResultText(kAccessDenied), "Permission denied");
}

// A pipe in a file's place: its open never waits for a writer, it is read whole once a
// writer has been, and with no writer an ending signal ends the wait.
TEST_F(FilesTest, APipeIsReadWholeAndItsWaitEndsOnASignal) {
    ASSERT_EQ(mkfifo("pipe", 0600), 0);
    std::thread writer([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::ofstream("pipe", std::ios::binary) << std::string(100000, 'p');
    });
    std::vector<uint8_t> bytes;
    EXPECT_EQ(ReadWholeFile("pipe", bytes), kFileOk);
    writer.join();
    EXPECT_EQ(bytes.size(), 100000u);

    InstallEndingSignalHandlers();
    std::thread interrupter([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        kill(getpid(), SIGHUP);
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_NE(ReadWholeFile("pipe", bytes), kFileOk);
    EXPECT_NE(CopyFileKeepingTime("pipe", "copy"), kFileOk);  // the signal is still pending
    interrupter.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    EXPECT_EQ(PendingEndingSignal(), SIGHUP);
    EXPECT_FALSE(fs::exists("copy"));
    ForgetEndingSignal();
    std::signal(SIGHUP, SIG_DFL);
}

// A path the user names is written as a shell's ">" reaches it, never leaving anything
// but a plain file of ours in place of what stood there.
TEST_F(FilesTest, ANamedPathKeepsWhatKindOfThingItIs) {
    struct Case {
        std::string kind;
        std::function<void()> prepare;
        std::string path;       // what the user names
        int code;               // what the write returns
        std::string readBack;   // a path that shows the new bytes afterwards ("": none does)
        fs::file_type staysAs;  // what `path` is afterwards
    } cases[] = {
        {"a new path", [] {}, "new", kFileOk, "new", fs::file_type::regular},
        {"a plain file", [] { std::ofstream("plain") << "old"; }, "plain", kFileOk, "plain", fs::file_type::regular},
        {"a link to a file", [] {
             std::ofstream("target") << "old";
             fs::create_symlink("target", "link");
         }, "link", kFileOk, "target", fs::file_type::symlink},
        {"a link into a folder, relative to the link", [] {
             fs::create_directories("sub/deeper");
             std::ofstream("sub/deeper/target") << "old";
             fs::create_symlink("deeper/target", "sub/link");
         }, "sub/link", kFileOk, "sub/deeper/target", fs::file_type::symlink},
        {"a chain of links", [] {
             std::ofstream("target") << "old";
             fs::create_symlink("target", "one");
             fs::create_symlink("one", "two");
         }, "two", kFileOk, "target", fs::file_type::symlink},
        {"a dangling link", [] { fs::create_symlink("made", "dangling"); }, "dangling", kFileOk, "made",
         fs::file_type::symlink},
        {"a loop of links", [] {
             fs::create_symlink("loop-b", "loop-a");
             fs::create_symlink("loop-a", "loop-b");
         }, "loop-a", kPathNotFound, "", fs::file_type::symlink},
        {"a hard link's shared file", [] {
             std::ofstream("first") << "old";
             fs::create_hard_link("first", "second");
         }, "second", kFileOk, "first", fs::file_type::regular},
        {"a folder", [] { fs::create_directory("folder"); }, "folder", kAccessDenied, "", fs::file_type::directory},
        {"a socket", [] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "socket");
             EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         }, "socket", kDriveNotReady, "", fs::file_type::socket},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.prepare();
        EXPECT_EQ(WriteNamedFile(c.path, Bytes("new bytes")), c.code);
        if (!c.readBack.empty()) {
            EXPECT_EQ(h.ReadBytes(c.readBack), Bytes("new bytes"));
        }
        EXPECT_EQ(fs::symlink_status(c.path).type(), c.staysAs);
    }
    EXPECT_EQ(WriteNamedFile("folder", Bytes("x")), kAccessDenied);
    EXPECT_EQ(ResultText(kAccessDenied), "Is a directory");
    EXPECT_EQ(h.ReadBytes("first"), h.ReadBytes("second"));
    for (const std::string& name : Names()) EXPECT_FALSE(name.starts_with(".zbtmp-")) << name;
}

TEST_F(FilesTest, ANamedFifoOrDeviceIsWrittenInto) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the writer waits for a reader
        std::ifstream in("fifo", std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    EXPECT_EQ(WriteNamedFile("fifo", Bytes("through the fifo")), kFileOk);
    reader.join();
    EXPECT_EQ(received, "through the fifo");
    EXPECT_EQ(fs::symlink_status("fifo").type(), fs::file_type::fifo);

    // A null device of the test's own, as "-o /dev/null" names the system's.
    if (::mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "cannot make a device node here";
    fs::create_symlink("null", "stdout-like");
    EXPECT_EQ(WriteNamedFile("null", Bytes("gone")), kFileOk);
    EXPECT_EQ(WriteNamedFile("stdout-like", Bytes("gone")), kFileOk);
    EXPECT_EQ(fs::symlink_status("null").type(), fs::file_type::character);
    EXPECT_EQ(fs::symlink_status("stdout-like").type(), fs::file_type::symlink);
}

// Temporaries a killed run left where -o wrote go at the next write there, once they are
// old enough that no running program can still be writing them.
TEST_F(FilesTest, StaleTemporariesBesideANamedFileGoWhenOld) {
    fs::create_directory("out");
    for (const char* name : {"out/.zbtmp-Old111", "out/.zbtmp-New222", "out/.zbtmp-toolong1", "out/keep.pdf"}) {
        std::ofstream(name) << "x";
    }
    // Ages by the clock the program reads (a run with the clock moved reads it too).
    const auto now = fs::file_time_type::clock::now();
    const auto twoHoursAgo = now - std::chrono::hours(2);
    for (const char* name : {"out/.zbtmp-Old111", "out/.zbtmp-toolong1", "out/keep.pdf"}) {
        fs::last_write_time(name, twoHoursAgo);
    }
    fs::last_write_time("out/.zbtmp-New222", now);
    ASSERT_EQ(WriteNamedFile("out/print.pdf", Bytes("pdf")), kFileOk);
    EXPECT_EQ(Names("out"), (std::vector<std::string>{".zbtmp-New222", ".zbtmp-toolong1", "keep.pdf", "print.pdf"}));

    // The same in PRINTS, which prints and pictures are saved into without the lock.
    fs::create_directory(kPrintFolder);
    for (const char* name : {"PRINTS/.zbtmp-Old111", "PRINTS/.zbtmp-New222"}) std::ofstream(name) << "x";
    fs::last_write_time("PRINTS/.zbtmp-Old111", twoHoursAgo);
    fs::last_write_time("PRINTS/.zbtmp-New222", now);
    const PrintsFile saved = SaveInPrints("ABC", "pdf", Bytes("pdf"));
    ASSERT_FALSE(saved.file.empty()) << saved.problem;
    EXPECT_EQ(Names(kPrintFolder), (std::vector<std::string>{".zbtmp-New222", fs::path(saved.file).filename().string()}));
}

}  // namespace
}  // namespace zb
