#include "util/fileutil.h"

#include <string>

#include "util/prompts.h"

namespace zb {

int FileExists(std::string_view path) { return EntryExists(std::string(path)); }

int DeleteFile(std::string_view path) { return RemoveFile(std::string(path)); }

int CopyFile(std::string_view source, std::string_view destination) {
    return CopyFileKeepingTime(std::string(source), std::string(destination));
}

bool CopyWithRetry(std::string_view source, std::string_view destination) {
    for (;;) {
        int code = CopyFile(source, destination);
        if (code == kFileOk) return true;
        const char* verb = code == kFileNotFound || code == kPathNotFound ? "find " : "copy ";
        bool ignored = false;
        RetryPrompt("Unable to " + std::string(verb) + std::string(source) + ". <R>:Retry  <I>:Ignore  <Q>:Quit",
                    ignored);
        if (ignored) return false;
    }
}

}  // namespace zb
