// The files a new data directory starts from (the registry and its backup, the sample
// budget and the help file), compiled into the program at build time from what the
// build's tools write, so that the program needs no folder of its own to start a data
// directory wherever it is installed. Defined by a generated source that only the
// program itself links (the tools that write the templates link the rest of the code).
#pragma once

#include <span>

#include "main/launcher.h"

namespace zb {

std::span<const TemplateFile> EmbeddedTemplates();

}  // namespace zb
