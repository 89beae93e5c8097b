#include "platform/system/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <new>
#include <random>

#include "platform/system/interrupted.h"
#include "platform/system/signals.h"

namespace zb {

FileFaults fileFaults;

namespace {

constexpr size_t kChunkBytes = 61440;
const std::string kTemporaryPrefix = ".zbtmp-";
constexpr size_t kTemporaryRandomChars = 6;  // the XXXXXX of mkostemp

int lastErrorNumber = 0;  // the system error behind the last failure

// The directory part of a path ("." when it has none).
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// ENOENT means "file not found" when the directory is there and "path not found"
// when it is not.
int ResultForPath(int errorNumber, const std::string& path) {
    if (errorNumber == ENOENT) {
        struct stat info {};
        std::string directory = DirectoryOf(path);
        if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return kPathNotFound;
    }
    return ResultFromErrno(errorNumber);
}

bool FaultAt(FaultStage stage, const std::string& path, int& code) {
    if (fileFaults.failWrites == 0 || fileFaults.stage != stage) return false;
    if (!fileFaults.pathContains.empty() && path.find(fileFaults.pathContains) == std::string::npos) {
        return false;
    }
    if (fileFaults.failWrites > 0) --fileFaults.failWrites;
    ++fileFaults.injected;
    code = fileFaults.code;
    return true;
}

bool FaultFor(const std::string& path, int& code) { return FaultAt(FaultStage::Door, path, code); }

// Writes all bytes of the file being made for `destination`; a write that writes
// nothing means the disk is full. An injected short write delivers part of the bytes
// for real, then fails as the next write would.
int WriteAll(int fd, const uint8_t* data, size_t size, const std::string& destination) {
    size_t done = 0;
    while (done < size) {
        size_t chunk = std::min(size - done, kChunkBytes);
        int injected = kFileOk;
        if (FaultAt(FaultStage::ShortWrite, destination, injected)) {
            if (::write(fd, data + done, (chunk + 1) / 2) < 0) return ResultFromErrno(errno);
            return injected;
        }
        const ssize_t wrote = RetryInterrupted([&] { return ::write(fd, data + done, chunk); });
        if (wrote < 0) return ResultFromErrno(errno);
        if (wrote == 0) return kDiskFull;
        done += static_cast<size_t>(wrote);
    }
    return kFileOk;
}

// Where a file the program writes is: a name relative to a directory handle (the
// current directory, or a folder opened without following links), and the path the
// program knows it by, for messages and injected faults.
struct Place {
    int at = AT_FDCWD;
    std::string name;
    std::string path;
    bool namedByUser = false;  // made under the user's mask, not the program's
};

// The mask the user started the program under, once the program's own files are made
// its owner's alone (-1 until then).
int usersMask = -1;

Place AtPath(const std::string& path) { return {AT_FDCWD, path, path}; }

// The permission bits a new file gets: those of the file it replaces, else the
// usual ones under the process's mask.
mode_t ModeForNewFile(const Place& place) {
    struct stat info {};
    if (::fstatat(place.at, place.name.c_str(), &info, 0) == 0 && S_ISREG(info.st_mode)) return info.st_mode & 07777;
    mode_t mask = ::umask(0);
    ::umask(mask);
    if (place.namedByUser && usersMask >= 0) mask = static_cast<mode_t>(usersMask);
    return 0666 & ~mask;
}

// An existing destination the program may not write to (read-only) is refused, as it
// would be if it were opened for writing.
int CheckReplaceable(const Place& place) {
    struct stat info {};
    if (::fstatat(place.at, place.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return kFileOk;
    if (S_ISDIR(info.st_mode)) return kAccessDenied;
    if (S_ISREG(info.st_mode) && ::faccessat(place.at, place.name.c_str(), W_OK, 0) != 0 && errno != ENOENT) {
        return ResultFromErrno(errno);
    }
    return kFileOk;
}

void SyncDirectory(const Place& place) {
    if (place.at != AT_FDCWD) {
        ::fsync(place.at);
        return;
    }
    int fd = ::open(DirectoryOf(place.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The random part of a temporary file's name, as mkostemp makes it.
std::string RandomCharacters() {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Kept across runs: it only draws names that must differ, never what a test sees.
    static std::mt19937_64 generator{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    std::string text;
    for (size_t i = 0; i < kTemporaryRandomChars; ++i) text += kAlphabet[generator() % (sizeof kAlphabet - 1)];
    return text;
}

// A new temporary file beside the destination, opened for writing; never through a
// link planted under its name.
int OpenTemporary(const Place& destination, Place& temporary, int& fd) {
    const size_t slash = destination.name.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? std::string() : destination.name.substr(0, slash + 1)) + kTemporaryPrefix;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = {destination.at, prefix + RandomCharacters(), ""};
        fd = ::openat(destination.at, temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600);
        if (fd >= 0) {
            ::fchmod(fd, ModeForNewFile(destination));
            return kFileOk;
        }
        if (errno != EEXIST) break;
    }
    return ResultForPath(errno, destination.path);
}

// Flushes and closes the temporary file and renames it into place; on any failure
// the temporary file goes and the destination is untouched.
int FinishTemporary(int fd, const Place& temporary, const Place& destination, int code) {
    const std::string& path = destination.path;
    if (code == kFileOk && !FaultAt(FaultStage::Sync, path, code) && ::fsync(fd) != 0) {
        code = ResultFromErrno(errno);
    }
    if (::close(fd) != 0 && code == kFileOk) code = ResultFromErrno(errno);
    if (code == kFileOk && !FaultAt(FaultStage::Rename, path, code) &&
        ::renameat(temporary.at, temporary.name.c_str(), destination.at, destination.name.c_str()) != 0) {
        code = ResultFromErrno(errno);
    }
    if (code != kFileOk) {
        ::unlinkat(temporary.at, temporary.name.c_str(), 0);
        return code;
    }
    SyncDirectory(destination);
    return kFileOk;
}

// Replaces (or creates) the file at the place with exactly these bytes, atomically.
int ReplaceAt(const Place& place, const std::vector<uint8_t>& bytes) {
    int code = kFileOk;
    if (FaultFor(place.path, code)) return code;
    if ((code = CheckReplaceable(place)) != kFileOk) return code;
    Place temporary;
    int fd = -1;
    if ((code = OpenTemporary(place, temporary, fd)) != kFileOk) return code;
    code = WriteAll(fd, bytes.data(), bytes.size(), place.path);
    return FinishTemporary(fd, temporary, place, code);
}

// The system error number a result code stands for when the code did not come from
// the last failure.
int ErrorNumberOf(int code) {
    switch (code) {
        case kDiskFull: return ENOSPC;
        case kWriteProtected: return EROFS;
        case kDriveNotReady: return ENODEV;
        case kGeneralFailure: return EIO;
        case kFileNotFound: return ENOENT;
        case kPathNotFound: return ENOENT;  // a folder on the way is missing
        case kTooManyOpenFiles: return EMFILE;
        case kAccessDenied: return EACCES;
        case kNotEnoughMemory: return ENOMEM;
        case kSharingViolation: return EWOULDBLOCK;
        case kFileExistsAlready: return EEXIST;
        default: return code > 256 && code < 512 ? code - 256 : 0;
    }
}

bool IsTemporaryName(const std::string& name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryRandomChars || !name.starts_with(kTemporaryPrefix)) {
        return false;
    }
    return std::all_of(name.begin() + static_cast<long>(kTemporaryPrefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

int MapErrno(int errorNumber) {
    switch (errorNumber) {
        case 0: return kGeneralFailure;
        case ENOENT: return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return kPathNotFound;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return kAccessDenied;
        case ENOMEM: return kNotEnoughMemory;
        case EEXIST: return kFileExistsAlready;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case EROFS: return kWriteProtected;
        case ENXIO:
        case ENODEV: return kDriveNotReady;
        case EIO:
        case EINTR: return kGeneralFailure;
        case EWOULDBLOCK: return kSharingViolation;
        default: return 256 + (errorNumber > 0 && errorNumber < 256 ? errorNumber : 31);
    }
}

}  // namespace

int ResultFromErrno(int errorNumber) {
    lastErrorNumber = errorNumber;
    return MapErrno(errorNumber);
}

std::string ResultText(int code) {
    if (code == kFileOk) return "Success";
    // A missing folder on the way turns "file not found" into "path not found".
    const bool fromLast = MapErrno(lastErrorNumber) == code || (code == kPathNotFound && lastErrorNumber == ENOENT);
    int errorNumber = fromLast ? lastErrorNumber : ErrorNumberOf(code);
    if (errorNumber == 0) return "error " + std::to_string(code);
    return std::strerror(errorNumber);
}

int EntryExists(const std::string& path) {
    struct stat info {};
    if (path.empty()) return kFileNotFound;
    if (::lstat(path.c_str(), &info) == 0) return kFileOk;
    return ResultForPath(errno, path);
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

// The next bytes the descriptor has: their count, 0 at its end, or -1 with the code. A
// pipe or a device may have nothing yet: it is waited for, and the wait ends on an
// ending signal.
ssize_t ReadChunk(int fd, uint8_t* buffer, size_t size, int& code) {
    for (;;) {
        const ssize_t got = RetryInterrupted([&] { return ::read(fd, buffer, size); });
        if (got >= 0) return got;
        if (errno != EAGAIN && errno != EWOULDBLOCK) break;
        const WaitResult waited = WaitForDescriptor(fd, POLLIN, -1);
        if (waited == WaitResult::Ready) continue;
        if (waited == WaitResult::Signalled) errno = EINTR;
        break;
    }
    code = ResultFromErrno(errno);
    return -1;
}

// Reads the open file to its end in chunks, handing each to `take`, which returns a
// result code of its own (anything but kFileOk stops the reading with that code).
template <typename Take>
int ReadChunks(int fd, Take take) {
    try {
        std::vector<uint8_t> chunk(kChunkBytes);
        for (;;) {
            int code = kFileOk;
            const ssize_t got = ReadChunk(fd, chunk.data(), chunk.size(), code);
            if (got < 0) return code;
            if (got == 0) return kFileOk;
            if (code = take(chunk.data(), static_cast<size_t>(got)); code != kFileOk) return code;
        }
    } catch (const std::bad_alloc&) {
        return kNotEnoughMemory;
    }
}

// Reads the descriptor to its end, or until it gave more than `limit` bytes; the
// descriptor stays open.
int ReadToEnd(int fd, std::vector<uint8_t>& bytes, size_t limit) {
    const int code = ReadChunks(fd, [&](const uint8_t* data, size_t size) {
        if (size > limit - bytes.size()) return kFileTooLarge;
        bytes.insert(bytes.end(), data, data + size);
        return kFileOk;
    });
    if (code != kFileOk) bytes.clear();
    return code;
}

// Opens a file to read it whole without waiting in the open itself: a pipe with no
// writer yet would hold the open until one came. A pipe is read only once it has
// something (or its writer has been and gone), so its reads do not end early.
int OpenToRead(const std::string& path, int& fd) {
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return ResultForPath(errno, path);
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode)) {
        const WaitResult waited = WaitForDescriptor(fd, POLLIN, -1);
        if (waited != WaitResult::Ready) {
            const int code = ResultFromErrno(waited == WaitResult::Signalled ? EINTR : errno);
            ::close(fd);
            fd = -1;
            return code;
        }
    }
    return kFileOk;
}

}  // namespace

int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    int fd = -1;
    if (const int code = OpenToRead(path, fd); code != kFileOk) return code;
    const int code = ReadToEnd(fd, bytes, limit);
    ::close(fd);
    return code;
}

namespace {
// Kept across runs: how the process was started.
bool closedAtStart[3] = {false, false, false};
}  // namespace

void TakeClosedStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", O_RDWR | O_NOCTTY);
        if (opened < 0) continue;
        if (opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
        closedAtStart[fd] = true;
    }
}

bool StandardDescriptorWasClosed(int fd) {
    return fd >= 0 && fd <= 2 && (closedAtStart[fd] || ::fcntl(fd, F_GETFD) < 0);
}

void DiscardUnwrittenOutput() {
    __fpurge(stdout);
    std::clearerr(stdout);
}

int ReadStandardInput(std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    // A closed descriptor 0 would be reused by the next file opened (the lock file,
    // say), and reading "/dev/stdin" would then read that file.
    if (StandardDescriptorWasClosed(STDIN_FILENO)) return ResultFromErrno(ENOENT);
    return ReadToEnd(STDIN_FILENO, bytes, limit);
}

std::string MissingPart(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) == 0) return "";
    std::string missing = path;
    for (;;) {
        const std::string folder = DirectoryOf(missing);
        if (folder == missing || folder == "." || folder == "/" || ::lstat(folder.c_str(), &info) == 0) {
            return missing;
        }
        missing = folder;
    }
}

int ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes) { return ReplaceAt(AtPath(path), bytes); }

namespace {

constexpr int kMostLinksFollowed = 40;  // as the system follows them
constexpr int64_t kStaleTemporarySeconds = 3600;

// Where a link points, read as the system reads it: relative to the link's own folder.
std::string LinkTarget(const std::string& link, const std::string& target) {
    if (target.empty() || target[0] == '/' || link.find('/') == std::string::npos) return target;
    const std::string folder = DirectoryOf(link);
    return folder == "/" ? "/" + target : folder + "/" + target;
}

// The entry a chain of symbolic links starting at `path` ends at (the path itself when
// it is no link), with what stands there: `exists` false when nothing does.
int FollowLinks(const std::string& path, std::string& end, struct stat& info, bool& exists) {
    end = path;
    for (int followed = 0;; ++followed) {
        exists = ::lstat(end.c_str(), &info) == 0;
        if (!exists) return errno == ENOENT ? kFileOk : ResultForPath(errno, end);
        if (!S_ISLNK(info.st_mode)) return kFileOk;
        if (followed == kMostLinksFollowed) return ResultFromErrno(ELOOP);
        std::vector<char> target(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
        const ssize_t length = ::readlink(end.c_str(), target.data(), target.size());
        if (length < 0) return ResultForPath(errno, end);
        end = LinkTarget(end, std::string(target.data(), static_cast<size_t>(length)));
    }
}

// Opens a device or FIFO for writing as a shell would: a FIFO no one reads yet is
// waited on until a reader comes or an ending signal does.
int OpenToWriteInto(const std::string& path, bool fifo, int& fd) {
    for (;;) {
        fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) break;
        if (!(fifo && errno == ENXIO)) return ResultForPath(errno, path);
        if (PendingEndingSignal() != 0) return ResultFromErrno(EINTR);
        ::usleep(50000);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return kFileOk;
}

// Writes the bytes into what is already there (a device, a FIFO, a file with other
// names), from its start, without replacing it.
int WriteInto(const std::string& path, const struct stat& info, const std::vector<uint8_t>& bytes) {
    int code = kFileOk;
    if (FaultFor(path, code)) return code;
    int fd = -1;
    if (S_ISREG(info.st_mode)) {
        fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) return ResultForPath(errno, path);
    } else if ((code = OpenToWriteInto(path, S_ISFIFO(info.st_mode), fd)) != kFileOk) {
        return code;
    }
    code = WriteAll(fd, bytes.data(), bytes.size(), path);
    if (code == kFileOk && S_ISREG(info.st_mode) && ::fsync(fd) != 0) code = ResultFromErrno(errno);
    if (::close(fd) != 0 && code == kFileOk) code = ResultFromErrno(errno);
    return code;
}

}  // namespace

int WriteNamedFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string end;
    struct stat info {};
    bool exists = false;
    if (int code = FollowLinks(path, end, info, exists); code != kFileOk) return code;
    // A link of the system's that names no path (/dev/stdout on a pipe: /proc/self/fd/1
    // reads "pipe:[...]") is opened through, as a shell opens it.
    if (!exists && ::stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) return WriteInto(path, info, bytes);
    if (exists && S_ISDIR(info.st_mode)) return ResultFromErrno(EISDIR);
    RemoveStaleTemporaries(DirectoryOf(end));
    if (exists && (!S_ISREG(info.st_mode) || info.st_nlink > 1)) return WriteInto(end, info, bytes);
    Place place = AtPath(end);
    place.namedByUser = true;
    return ReplaceAt(place, bytes);
}

FileSignature SignatureOfBytes(const std::vector<uint8_t>& bytes, int64_t modified) {
    FileSignature signature;
    signature.present = true;
    signature.size = static_cast<int64_t>(bytes.size());
    signature.modified = modified;
    uint64_t hash = 14695981039346656037ull;
    for (uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    signature.hash = hash;
    return signature;
}

FileSignature SignatureOfFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    int64_t modified = 0;
    if (FileModificationTime(path, modified) != kFileOk || ReadWholeFile(path, bytes) != kFileOk) return {};
    return SignatureOfBytes(bytes, modified);
}

bool SameContents(const FileSignature& a, const FileSignature& b) {
    return a.present == b.present && a.size == b.size && a.hash == b.hash;
}

int FileModificationTime(const std::string& path, int64_t& nanoseconds) {
    struct stat info {};
    nanoseconds = 0;
    if (::stat(path.c_str(), &info) != 0) return ResultForPath(errno, path);
    nanoseconds = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return kFileOk;
}

int RemoveFile(const std::string& path) {
    int code = kFileOk;
    if (FaultFor(path, code)) return code;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return ResultForPath(errno, path);
    if (S_ISDIR(info.st_mode)) return kAccessDenied;
    if (::unlink(path.c_str()) != 0) return ResultForPath(errno, path);
    return kFileOk;
}

int RenameEntry(const std::string& from, const std::string& to) {
    int code = kFileOk;
    if (FaultFor(to, code) || FaultFor(from, code)) return code;
    if (::rename(from.c_str(), to.c_str()) != 0) return ResultForPath(errno, from);
    return kFileOk;
}

int CopyFileKeepingTime(const std::string& source, const std::string& destination) {
    int sourceFd = -1;
    if (const int code = OpenToRead(source, sourceFd); code != kFileOk) return code;
    struct stat info {};
    if (::fstat(sourceFd, &info) != 0 || S_ISDIR(info.st_mode)) {
        int code = S_ISDIR(info.st_mode) ? kAccessDenied : ResultFromErrno(errno);
        ::close(sourceFd);
        return code;
    }
    int code = kFileOk;
    const Place place = AtPath(destination);
    if (FaultFor(destination, code) || (code = CheckReplaceable(place)) != kFileOk) {
        ::close(sourceFd);
        return code;
    }
    Place temporary;
    int fd = -1;
    if ((code = OpenTemporary(place, temporary, fd)) != kFileOk) {
        ::close(sourceFd);
        return code;
    }
    code = ReadChunks(sourceFd,
                      [&](const uint8_t* data, size_t size) { return WriteAll(fd, data, size, destination); });
    ::close(sourceFd);
    if (code == kFileOk) {
        struct timespec times[2] = {info.st_atim, info.st_mtim};
        if (::futimens(fd, times) != 0) code = ResultFromErrno(errno);
    }
    return FinishTemporary(fd, temporary, place, code);
}

int MakeDirectory(const std::string& path, bool ownerOnly) {
    int code = kFileOk;
    if (FaultFor(path, code)) return code;
    if (::mkdir(path.c_str(), ownerOnly ? 0700 : 0777) == 0) return kFileOk;
    if (errno == EEXIST && IsDirectory(path)) return kFileOk;
    return ResultForPath(errno, path);
}

bool IsOwnerOnly(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && (info.st_mode & 077) == 0;
}

void MakeNewFilesOwnerOnly() {
    const mode_t mask = ::umask(077);
    if (usersMask < 0) usersMask = static_cast<int>(mask);
    ::umask(mask | 077);
}

FolderHandle::~FolderHandle() {
    if (fd >= 0) ::close(fd);
}

int OpenOwnFolder(const std::string& path, FolderHandle& folder) {
    int code = kFileOk;
    if (FaultFor(path, code)) return code;
    // mkdir never follows a link in the last place: a link there is left as it is.
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) return ResultForPath(errno, path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno == ENOTDIR || errno == ELOOP ? kPathNotFound : ResultForPath(errno, path);
    if (folder.fd >= 0) ::close(folder.fd);
    folder.fd = fd;
    folder.path = path;
    return kFileOk;
}

bool EntryExistsIn(const FolderHandle& folder, const std::string& name) {
    struct stat info {};
    return ::fstatat(folder.fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

int ReplaceFileIn(const FolderHandle& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    if (folder.fd < 0 || name.empty() || name.find('/') != std::string::npos) return kAccessDenied;
    return ReplaceAt({folder.fd, name, folder.path + "/" + name}, bytes);
}

bool IsSymbolicLink(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int RemoveEmptyDirectory(const std::string& path) {
    if (::rmdir(path.c_str()) == 0) return kFileOk;
    return ResultForPath(errno, path);
}

int ChangeDirectory(const std::string& path) {
    if (::chdir(path.c_str()) == 0) return kFileOk;
    return ResultForPath(errno, path);
}

std::string CurrentDirectory() {
    std::vector<char> path(256);
    while (::getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return {};
        path.resize(path.size() * 2);
    }
    return path.data();
}

int ListDirectory(const std::string& path, std::vector<std::string>& names) {
    names.clear();
    DIR* directory = ::opendir(path.empty() ? "." : path.c_str());
    if (directory == nullptr) return ResultForPath(errno, path);
    while (struct dirent* entry = ::readdir(directory)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    ::closedir(directory);
    std::sort(names.begin(), names.end());
    return kFileOk;
}

namespace {
std::map<std::string, int> heldLocks;  // path -> the descriptor holding its lock
}  // namespace

int LockForRun(const std::string& path) {
    if (heldLocks.count(path) != 0) return kFileOk;
    // A link planted in its place must not make the program create or lock a file
    // somewhere else.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return errno == ELOOP ? kAccessDenied : ResultForPath(errno, path);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kAccessDenied;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int code = ResultFromErrno(errno);
        ::close(fd);
        return code;
    }
    heldLocks[path] = fd;  // the descriptor stays open until the process ends or lets go
    return kFileOk;
}

void ReleaseRunLock(const std::string& path) {
    const auto held = heldLocks.find(path);
    if (held == heldLocks.end()) return;
    ::close(held->second);
    heldLocks.erase(held);
}

std::string MachineName() {
    if (const char* chosen = std::getenv("ZBUDGET_MACHINE"); chosen != nullptr && *chosen != '\0') return chosen;
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

namespace {

// The temporaries of this user older than an hour in the open folder, removed.
int RemoveStaleTemporariesAt(int folder) {
    const int listed = ::dup(folder);
    DIR* directory = listed < 0 ? nullptr : ::fdopendir(listed);
    if (directory == nullptr) {
        if (listed >= 0) ::close(listed);
        return 0;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(directory)) {
        if (IsTemporaryName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(directory);
    const int64_t before = static_cast<int64_t>(std::time(nullptr)) - kStaleTemporarySeconds;
    int removed = 0;
    for (const std::string& name : names) {
        struct stat info {};
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode)) continue;
        if (info.st_uid != ::geteuid() || static_cast<int64_t>(info.st_mtim.tv_sec) >= before) continue;
        if (::unlinkat(folder, name.c_str(), 0) == 0) ++removed;
    }
    return removed;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& directory) {
    const int folder = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return 0;
    const int removed = RemoveStaleTemporariesAt(folder);
    ::close(folder);
    return removed;
}

int RemoveStaleTemporariesIn(const FolderHandle& folder) {
    return folder.fd < 0 ? 0 : RemoveStaleTemporariesAt(folder.fd);
}

void ResetFileRecords() {
    lastErrorNumber = 0;
    if (usersMask >= 0) ::umask(static_cast<mode_t>(usersMask));
    usersMask = -1;
    for (const auto& [path, fd] : heldLocks) ::close(fd);
    heldLocks.clear();
}

}  // namespace zb
