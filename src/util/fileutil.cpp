#include "util/fileutil.h"

#include <algorithm>
#include <string>
#include <vector>

#include "util/run_state.h"
#include "util/text.h"

namespace zb {

int FileExists(std::string_view path) { return EntryExists(std::string(path)); }

int DeleteFile(std::string_view path) { return RemoveFile(std::string(path)); }

int CopyFile(std::string_view source, std::string_view destination) {
    return CopyFileKeepingTime(std::string(source), std::string(destination));
}

namespace {

// What could not be found: the source, or, when the source is there, the folder the
// copy was to go into.
std::string MissingPart(std::string_view source, std::string_view destination) {
    if (FileExists(source) != kFileOk) return std::string(source);
    const size_t slash = destination.find_last_of('/');
    return std::string(slash == std::string_view::npos ? destination : destination.substr(0, slash + 1));
}

}  // namespace

std::string CopyRetryMessage(std::string_view source, std::string_view destination, int code) {
    const bool missing = code == kFileNotFound || code == kPathNotFound;
    const std::string what = missing ? "find " + MissingPart(source, destination) : "copy " + std::string(source);
    return "Unable to " + what + ". <R>:Retry  <I>:Ignore  <Q>:Quit";
}

std::string FileFailureText(std::string_view what, const std::string& path, int code) {
    // The code's text first: finding the missing part makes system calls of its own.
    std::string text = std::string(what) + " " + path + ": " + ResultText(code);
    if (code == kFileNotFound || code == kPathNotFound) {
        const std::string missing = MissingPart(path);
        if (!missing.empty() && missing != path) text += " (" + missing + " is missing)";
    }
    return text;
}

void RemoveLeftTemporaryFiles() {
    std::vector<std::string> folders;
    for (const std::string* directory :
         {&run.registryDirectory, &run.budgetDirectory, &run.backupDirectory, &run.programDirectory}) {
        const std::string folder = TrimRight(*directory);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
    }
    for (const std::string& folder : folders) RemoveStaleTemporaries(folder);
}

}  // namespace zb
