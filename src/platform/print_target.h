// Print targets: where the bytes of a printer port go in terminal mode. A port is bound
// to "pdf" (the printer's pages rendered into a PDF file in the data directory's PRINTS
// folder), "system" (that PDF handed to the system's default printer) or a path (the raw
// bytes appended to a printer device or a file). The launcher binds the ports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zb {

void BindPrintTarget(int port, std::string_view target);

// The status flags of printer_port.h: the status before a write, and after writing one
// byte (a failure flag means the byte was not taken).
int TargetStatus(int port);
int TargetWrite(int port, uint8_t byte);

void TargetJobBegin(int port, std::string_view jobName);
std::string TargetJobEnd(int port);  // as PortJobEnd

}  // namespace zb
