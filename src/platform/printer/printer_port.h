// The two printer ports, LPT1 and LPT2. The program writes printer bytes to a port
// character by character and reads back the port's status flags, as it would on a PC
// parallel port. Behind each port is a print target (print_target.h): a PDF file in the
// data directory, the system's printers, or a device or file receiving the raw bytes.
// In headless mode the bytes are recorded per port and faults can be injected.
#pragma once

#include <string>
#include <string_view>

namespace zb {

// Status flags of a port, bit for bit as a PC parallel port reports them, except that
// kPortBusy is set when the printer IS busy.
constexpr int kPortTimeOut = 0x01;
constexpr int kPortIoError = 0x08;
constexpr int kPortSelected = 0x10;
constexpr int kPortOutOfPaper = 0x20;
constexpr int kPortAcknowledge = 0x40;
constexpr int kPortBusy = 0x80;
// A failure: any of these stops the sending before the character.
constexpr int kPortFailure = kPortTimeOut | kPortIoError | kPortOutOfPaper;

struct PortResult {
    int sent = 0;    // characters delivered
    int status = 0;  // 0 when all were delivered, else the flags at the failure
};

// Sends the characters of text to port 1 or 2 in turn; stops at the first character the
// port refuses (that character does not count as sent).
PortResult PortWrite(int port, std::string_view text);

// A print job's boundaries. The job begins before its first byte (jobName names the
// budget, for the PDF file's name) and ends after its last one or when the user
// withdraws; at its end the target writes or hands over what it received. PortJobEnd
// returns a one-line text saying where the job went (for example "Printed to
// PRINTS/ABC2027D-20270105-1432.pdf"), or an empty text when there is nothing to say;
// whole, however long (the screen clips it to its bottom line, the command line shows
// it all).
void PortJobBegin(int port, std::string_view jobName);
std::string PortJobEnd(int port);

}  // namespace zb
