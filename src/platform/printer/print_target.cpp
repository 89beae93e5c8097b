// Print targets. A PDF target passes every byte on to the PDF renderer program, which
// renders each page as the printer finishes it, and writes the document at the job's
// end; the system target does the same and then hands the file to the spooler's `lp`; a path target writes each byte with its own write call, so
// that a failure is known for exactly the byte that was refused and a retry resends
// from there.
#include "platform/printer/print_target.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/printer/pdf_renderer.h"
#include "platform/printer/printer_port.h"
#include "platform/system/interrupted.h"
#include "platform/system/prints_folder.h"
#include "platform/system/signals.h"
#include "platform/system/subprocess.h"

namespace zb {

namespace {

enum class TargetKind { Pdf, System, Path };

constexpr double kDefaultSpoolerSeconds = 10;
double spoolerSeconds = kDefaultSpoolerSeconds;  // how long lp and lpstat may take

struct Target {
    explicit Target(TargetKind bound) : kind(bound) {}
    TargetKind kind = TargetKind::Pdf;
    std::string path;
    int fd = -1;
    bool written = false;  // a byte reached the target in this job
    bool delivered = false;  // the job that ended last reached its target whole
    bool refusing = false;   // the last byte offered was refused (the job was withdrawn there)

    std::string jobName;  // the job's name as file names and titles can carry it
    PdfRendering rendering;   // the job's document, from its first byte
    std::string printerName;  // the system's default printer, once found in this job
    std::string problem;      // why the port refused, for the end of the job
};

Target targets[2] = {Target(TargetKind::Pdf), Target(TargetKind::System)};
PaperSize paperSize = PaperSize::Letter;
// A printer that takes nothing for this long is busy and timed out, as a parallel
// port reports it, and the user is asked to retry or withdraw.
constexpr double kDefaultPortTimeOutSeconds = 10;
double portTimeOutSeconds = kDefaultPortTimeOutSeconds;

Target& Of(int port) { return targets[port == 2 ? 1 : 0]; }

// The port's status for a failed system call on a printer device or file.
int StatusFromErrno(int error) {
    switch (error) {
        case ENOSPC: return kPortSelected | kPortOutOfPaper;
        case EAGAIN: case EBUSY: return kPortSelected | kPortBusy | kPortTimeOut;
        case ETIMEDOUT: return kPortSelected | kPortTimeOut;
        case ENXIO: case ENODEV: case ENOENT: case ENOTDIR: return kPortTimeOut;
        default: return kPortSelected | kPortIoError;
    }
}

void CloseDevice(Target& t) {
    if (t.fd >= 0) close(t.fd);
    t.fd = -1;
}


std::string Reason(int error) { return std::strerror(error); }

// Opened without waiting: a device that does not answer, or a pipe nobody reads (whose
// open would wait for a reader), is a port that is not ready.
int PathStatus(Target& t) {
    if (t.fd < 0) {
        t.fd = open(t.path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0666);
        if (t.fd < 0) {
            const int error = errno;
            t.problem = error == ENXIO ? "Nothing takes the printer bytes at " + t.path + " (no printer or reader there)"
                                       : "Unable to send to " + t.path + ": " + Reason(error);
            return StatusFromErrno(error);
        }
    }
    return kPortSelected;
}

// A byte at a time, so that a retry resends from the refused one. A device that is not
// ready for it is waited for up to the time-out, and never past an ending signal.
int PathWrite(Target& t, uint8_t byte) {
    if (t.fd < 0) return kPortSelected | kPortIoError;
    for (;;) {
        const ssize_t done = RetryInterrupted([&] { return write(t.fd, &byte, 1); });
        if (done == 1) return kPortSelected;
        const int error = done < 0 ? errno : EIO;
        if (error != EAGAIN && error != EWOULDBLOCK) {
            t.problem = "Unable to send to " + t.path + ": " + Reason(error);
            return StatusFromErrno(error);
        }
        const WaitResult waited = WaitForDescriptor(t.fd, POLLOUT, portTimeOutSeconds);
        if (waited == WaitResult::Ready) continue;
        t.problem = "The printer at " + t.path + " is not taking the printer bytes";
        return StatusFromErrno(EAGAIN);
    }
}

// "10 seconds", "0.5 seconds".
std::string Seconds(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g second%s", seconds, seconds == 1 ? "" : "s");
    return text;
}

// With the print system's scheduler stopped, lpstat -d says only that there is no default
// destination; lpstat -r tells the stopped scheduler apart, as lp would report it.
bool SchedulerIsDown() {
    return RunCommand({"lpstat", "-r"}, spoolerSeconds).output.find("scheduler is not running") != std::string::npos;
}

// The system's default printer: "system default destination: NAME" from lpstat -d, which
// runs in the C locale whatever the user's language.
bool FindSystemPrinter(Target& t) {
    const CommandResult asked = RunCommand({"lpstat", "-d"}, spoolerSeconds);
    const std::string marker = "destination: ";
    const size_t at = asked.output.find(marker);
    if (asked.exitCode == 0 && at != std::string::npos) {
        std::string name = asked.output.substr(at + marker.size());
        name = name.substr(0, name.find_first_of("\r\n \t"));
        if (!name.empty()) {
            t.printerName = name;
            t.problem.clear();
            return true;
        }
    }
    if (asked.timedOut) {
        t.problem = "The print system did not answer in " + Seconds(spoolerSeconds) + " (lpstat -d); it was ended";
    } else if (asked.exitCode == 127 || (asked.exitCode == -1 && asked.output.empty())) {
        t.problem = "No print system: the lpstat and lp commands (cups-client) are missing";
    } else if (SchedulerIsDown()) {
        t.problem = "The print system is not running (lpstat -r: scheduler is not running)";
    } else {
        std::string said = asked.output.substr(0, asked.output.find('\n'));
        t.problem = "No system printer" + (said.empty() ? std::string() : ": " + said);
    }
    return false;
}

// Renders the job and writes its file; returns the file's name, or empty with t.problem.
std::string WritePdf(Target& t) {
    PdfDocument document = t.rendering.Finish();
    if (!document.problem.empty()) {
        t.problem = document.problem;
        return {};
    }
    const PrintsFile saved = SaveInPrints(t.jobName, "pdf", document.bytes);
    t.problem = saved.problem;
    return saved.file;
}

std::string HandToSystemPrinter(Target& t, const std::string& file) {
    const CommandResult sent =
        RunCommand({"lp", "-d", t.printerName, "-t", t.jobName, file},
                   spoolerSeconds);
    if (sent.exitCode == 0) {
        t.delivered = true;
        return "Sent to printer " + t.printerName + " (" + file + ")";
    }
    if (sent.timedOut) {
        return "lp did not answer in " + Seconds(spoolerSeconds) + " and was ended: " + file +
               " may not have reached the printer " + t.printerName;
    }
    std::string said = sent.output.substr(0, sent.output.find('\n'));
    return "The printer " + t.printerName + " refused " + file + (said.empty() ? "" : ": " + said);
}

void StartJob(Target& t, std::string_view jobName) {
    t.jobName = SafeFileName(jobName, "PRINT");
    t.rendering.Abandon();
    t.printerName.clear();
    t.problem.clear();
    t.written = false;
    t.refusing = false;
}

}  // namespace

void BindPrintTarget(int port, std::string_view target) {
    Target& t = Of(port);
    CloseDevice(t);
    t.path.clear();
    if (target == "pdf") {
        t.kind = TargetKind::Pdf;
    } else if (target == "system") {
        t.kind = TargetKind::System;
    } else {
        t.kind = TargetKind::Path;
        t.path = std::string(target);
    }
}

void ResetPrintTargets() {
    for (Target& t : targets) {
        StartJob(t, "");
        t.delivered = false;
    }
    BindPrintTarget(1, "pdf");
    BindPrintTarget(2, "system");
    paperSize = PaperSize::Letter;
    portTimeOutSeconds = kDefaultPortTimeOutSeconds;
    spoolerSeconds = kDefaultSpoolerSeconds;
}

void SetPrintPaper(PaperSize paper) { paperSize = paper; }
void SetPortTimeOut(double seconds) { portTimeOutSeconds = seconds; }
void SetSpoolerTimeOut(double seconds) { spoolerSeconds = seconds; }
PaperSize PrintPaper() { return paperSize; }

int TargetStatus(int port) {
    Target& t = Of(port);
    if (t.kind == TargetKind::Path) {
        const int status = PathStatus(t);
        t.refusing = (status & kPortFailure) != 0;
        return status;
    }
    if (!PdfRendererReady(t.problem)) return kPortSelected | kPortIoError;
    if (t.kind == TargetKind::System && t.printerName.empty() && !FindSystemPrinter(t)) return kPortTimeOut;
    return kPortSelected;
}

int TargetWrite(int port, uint8_t byte) {
    Target& t = Of(port);
    if (t.kind == TargetKind::Path) {
        const int status = PathWrite(t, byte);
        t.refusing = (status & kPortFailure) != 0;
        if (!t.refusing) t.written = true;
        return status;
    }
    if (!t.rendering.Started() && !t.rendering.Start(paperSize, SystemDate(), t.jobName, t.problem)) {
        return kPortSelected | kPortIoError;
    }
    if (!t.rendering.Feed(byte)) {
        t.problem = t.rendering.Finish().problem;  // why the renderer stopped
        return kPortSelected | kPortIoError;
    }
    t.written = true;
    return kPortSelected;
}

void TargetJobBegin(int port, std::string_view jobName) { StartJob(Of(port), jobName); }

std::string TargetJobEnd(int port) {
    Target& t = Of(port);
    const bool written = t.written;
    t.written = false;
    t.delivered = false;
    if (t.kind == TargetKind::Path) {
        CloseDevice(t);
        t.delivered = written && !t.refusing;
        t.refusing = false;
        return t.delivered ? "Printer bytes sent to " + t.path : t.problem;
    }
    if (!written) return t.problem;
    const std::string file = WritePdf(t);
    if (file.empty()) return t.problem;
    if (t.kind == TargetKind::System) return HandToSystemPrinter(t, file);
    t.delivered = true;
    return "Printed to " + file;
}

bool LastJobDelivered(int port) { return Of(port).delivered; }

}  // namespace zb
