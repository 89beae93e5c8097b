// Print targets: where the bytes of a printer port go in terminal mode. A port is bound
// to "pdf" (the printer's pages rendered into a PDF file in the data directory's PRINTS
// folder), "system" (that PDF handed to the system's default printer) or a path (the raw
// bytes appended to a printer device or a file). The launcher binds the ports; LPT1
// starts as "pdf" and LPT2 as "system".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/printer/pdf_pages.h"

namespace zb {

// target: "pdf", "system" or a path (anything else that is not empty).
void BindPrintTarget(int port, std::string_view target);
// Both ports as at the start of a run: LPT1 "pdf", LPT2 "system", Letter paper, the
// time-outs of 10 seconds, no job under way (the headless platform starts with this).
void ResetPrintTargets();
void SetPrintPaper(PaperSize paper);
// How long a path target may take nothing before the port reports it busy and timed out
// (10 seconds unless set).
void SetPortTimeOut(double seconds);
// How long the print system's commands (lp, lpstat) may take before they are ended and
// the job is reported as not answered (10 seconds unless set).
void SetSpoolerTimeOut(double seconds);
PaperSize PrintPaper();

// The status flags of printer_port.h: the status before a write, and after writing one
// byte (a failure flag means the byte was not taken).
//   pdf:    selected; an I/O error when the fonts are missing.
//   system: as pdf, and a time-out without "selected" when the system has no print
//           service or no default printer (asked again on every retry).
//   path:   the device's errors, from errno: ENOSPC out of paper; EAGAIN, EBUSY busy and
//           timed out; ETIMEDOUT timed out; ENXIO, ENODEV, ENOENT, ENOTDIR timed out and
//           not selected (no printer there); EIO and every other error an I/O error.
//           Opened and written without blocking: a pipe with no reader is not selected,
//           a device or pipe that takes nothing for the port's time-out is busy and
//           timed out, and an ending signal ends the wait at once.
int TargetStatus(int port);
int TargetWrite(int port, uint8_t byte);

// The job's file in PRINTS/ is named by jobName (its letters, digits, '-' and '_';
// PRINT when none), the date and the time. TargetJobEnd writes the file (and hands it
// to the system's printer) and says where it went, or why it could not; empty when
// nothing was printed.
void TargetJobBegin(int port, std::string_view jobName);
std::string TargetJobEnd(int port);
// Whether the job that ended last reached its target: its file written (and taken by
// the system's printer), or its bytes sent. False for a job that sent nothing.
bool LastJobDelivered(int port);

}  // namespace zb
