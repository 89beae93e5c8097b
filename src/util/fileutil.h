// The program's file utilities: existence, deletion and copying with a result code
// (see platform/system/files.h for the codes), with nothing drawn; the copy with the retry
// prompt is the screens' (util/prompts).
#pragma once

#include <string>
#include <string_view>

#include "platform/system/files.h"

namespace zb {

int FileExists(std::string_view path);  // 0 when any directory entry of that name exists
int DeleteFile(std::string_view path);
int CopyFile(std::string_view source, std::string_view destination);  // keeps the date

// The retry prompt's text of a copy that failed with the code.
std::string CopyRetryMessage(std::string_view source, std::string_view destination, int code);

// A failure in the system's words, with the part of the path that is missing when it
// is not the file itself: "cannot read /a/b.csv: No such file or directory (/a is
// missing)".
std::string FileFailureText(std::string_view what, const std::string& path, int code);

// Removes the temporary files that writes interrupted by a crash or a kill left in the
// program's four folders, once they are an hour old: a younger one may be the write of
// a program still at work, here or on another machine whose files a sync tool brings.
// Only for the copy that holds the run lock.
void RemoveLeftTemporaryFiles();

}  // namespace zb
