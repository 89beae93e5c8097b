// File-system services of the platform: every file the program touches goes through
// here. Operations never throw and never print; they return a result code (0 success):
//   1-255  device errors (kWriteProtected, kDriveNotReady, kGeneralFailure)
//   10     a write wrote nothing: the disk is full (kDiskFull)
//   256+n  the system call failed with error n: 258 file not found, 259 path not
//          found, 261 access denied, 264 not enough memory, ...
// Every change is made so that a failure leaves the old file as it was: new contents
// are written to a temporary file in the same directory, flushed to the disk and
// renamed into place.
// Paths are the program's own byte texts, passed to the system unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zb {

constexpr int kFileOk = 0;
constexpr int kDiskFull = 10;
constexpr int kWriteProtected = 19;   // read-only file system
constexpr int kDriveNotReady = 21;    // no such device
constexpr int kGeneralFailure = 31;   // input/output error
constexpr int kFileNotFound = 258;
constexpr int kPathNotFound = 259;
constexpr int kTooManyOpenFiles = 260;
constexpr int kAccessDenied = 261;
constexpr int kNotEnoughMemory = 264;
constexpr int kSharingViolation = 288;  // the lock is held by another process
constexpr int kFileExistsAlready = 336;
constexpr int kFileTooLarge = 283;  // more bytes than the reader was given room for (EFBIG)

// The result code for a system error number (errno).
int ResultFromErrno(int errorNumber);
// What a result code means, in the system's words ("No such file or directory"): the
// text of the system error behind the last failure when that gave this code.
std::string ResultText(int code);

// Faults injected by tests: while failWrites is not 0, every operation that would
// create, replace, copy onto, rename or delete a file fails with `code` and counts
// failWrites down (a negative count fails them all). With pathContains set, only
// paths that contain that text fail. `injected` counts the failures made.
// `stage` says where a replacement or copy fails: at the door, before anything is
// written; in the write loop, after a short write of part of the bytes; when the
// temporary file is flushed to the disk; or when it is renamed into place.
enum class FaultStage { Door, ShortWrite, Sync, Rename };
struct FileFaults {
    int failWrites = 0;
    int code = kDiskFull;
    FaultStage stage = FaultStage::Door;
    std::string pathContains;
    int injected = 0;
};
extern FileFaults fileFaults;

// Any directory entry of that name (file, directory, link, device): 0, else its code.
int EntryExists(const std::string& path);
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);  // a plain file itself, not a link to one

// Standard input, output and error that the process was started without (closed) are
// opened on the null device at start, so that no file the program opens later takes
// their numbers (a lock file receiving the report lines). Which of them were closed is
// remembered: reading a closed input or writing a closed output still fails.
void TakeClosedStandardDescriptors();
bool StandardDescriptorWasClosed(int fd);
// Drops what standard output's buffer still holds after a write that failed, and the
// failure, so that closing it at the end does not report that failure again.
void DiscardUnwrittenOutput();

// The whole file into `bytes` (emptied first). A file longer than `limit` bytes (a
// device that never ends) is not read on: kFileTooLarge.
int ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX);
// Standard input to its end into `bytes`; kFileNotFound when the process was started
// with standard input closed (nothing to read, and no file may be taken for it).
int ReadStandardInput(std::vector<uint8_t>& bytes, size_t limit = SIZE_MAX);
// The part of a path that is missing: the path itself when only its last part is
// missing, the first missing folder on the way when that is, empty when it exists.
std::string MissingPart(const std::string& path);
// Replaces (or creates) the file with exactly these bytes, atomically.
int ReplaceFile(const std::string& path, const std::vector<uint8_t>& bytes);
// Writes a file the user named (a subcommand's -o PATH) as a shell's ">" would reach
// it, but never half: a plain file or a new path is replaced atomically; a device, FIFO
// or socket is written into; a symbolic link's file is replaced and the link kept; a
// directory is refused ("Is a directory"). A plain file with other names (hard links)
// is written in place, so that every name shows the new bytes. Temporaries of this
// program left in that folder by a run that was killed (older than an hour, so never
// one another run is writing) are removed first.
int WriteNamedFile(const std::string& path, const std::vector<uint8_t>& bytes);

// What a file held when the program read it, to tell later whether someone else (a
// sync client, another machine on a shared folder) has written it since: its size, its
// modification time and a hash of its bytes. Two signatures of the same contents are
// alike whatever the times say.
struct FileSignature {
    bool present = false;
    int64_t size = 0;
    int64_t modified = 0;  // nanoseconds since 1970
    uint64_t hash = 0;     // 64-bit FNV-1a of the bytes
};
FileSignature SignatureOfBytes(const std::vector<uint8_t>& bytes, int64_t modified);
// The file as it is now; not present when it is missing or cannot be read.
FileSignature SignatureOfFile(const std::string& path);
bool SameContents(const FileSignature& a, const FileSignature& b);
// Modification time in nanoseconds since 1970.
int FileModificationTime(const std::string& path, int64_t& nanoseconds);

int RemoveFile(const std::string& path);  // a file or link; never a directory
int RenameEntry(const std::string& from, const std::string& to);
// Copies the source's bytes and modification time onto the destination, through a
// temporary file in the destination's directory: the destination is either the old
// file or the complete copy, never a part.
int CopyFileKeepingTime(const std::string& source, const std::string& destination);

int MakeDirectory(const std::string& path, bool ownerOnly = false);  // 0 also when the directory exists
// A folder none but its owner may enter, read or write (mode 0700 or narrower).
bool IsOwnerOnly(const std::string& path);
// From now on every file and folder the program makes is its owner's alone, whatever
// the mask the user runs it under (a private data directory keeps private files); files
// the user names on the command line (-o) are still made under the user's own mask.
void MakeNewFilesOwnerOnly();

// A folder the program writes its own files into (PRINTS), held open so that every
// file goes into that folder and nowhere else: made when missing, and opened only when
// it is a folder itself, never through a link (a link or a file in its place gives
// kPathNotFound). The handle closes when the record goes.
struct FolderHandle {
    int fd = -1;
    std::string path;
    FolderHandle() = default;
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;
    ~FolderHandle();
};
int OpenOwnFolder(const std::string& path, FolderHandle& folder);
// Any entry of that name in the folder, a link included.
bool EntryExistsIn(const FolderHandle& folder, const std::string& name);
// ReplaceFile for a file of the folder (a plain name, no '/'); faults are injected by
// the path folder/name.
int ReplaceFileIn(const FolderHandle& folder, const std::string& name, const std::vector<uint8_t>& bytes);
bool IsSymbolicLink(const std::string& path);
int RemoveEmptyDirectory(const std::string& path);
int ChangeDirectory(const std::string& path);  // the current directory for the rest of the run
std::string CurrentDirectory();               // empty when the system cannot say
// The names in a directory, without "." and "..", sorted.
int ListDirectory(const std::string& path, std::vector<std::string>& names);

// Takes an exclusive lock on the file (created when missing) and holds it until the
// process ends: kSharingViolation when another process holds it. Taking a lock this
// process already holds succeeds. A link or anything else than a plain file in its
// place is never followed or created through: kAccessDenied.
int LockForRun(const std::string& path);
// Lets go of a lock LockForRun took (nothing when this process does not hold it).
void ReleaseRunLock(const std::string& path);

// The files' records as at the start of a run (a new headless run): no lock held, the
// user's own mask for new files again, no system error noted.
void ResetFileRecords();

// The name of this machine as kept with what belongs to it alone (kept changes): the
// environment's ZBUDGET_MACHINE when set, else the host name; "" when neither is known.
std::string MachineName();

// Removes the temporary files that writes interrupted by a crash or a kill left in the
// directory (plain files of this user named as the atomic replacement names them,
// nothing else) once they are older than an hour, which no run still writes: in the
// data directory (under its lock; a sync tool may bring another machine's temporary
// while that machine writes it) and where the user's -o points. The number removed.
int RemoveStaleTemporaries(const std::string& directory);
int RemoveStaleTemporariesIn(const FolderHandle& folder);

}  // namespace zb
