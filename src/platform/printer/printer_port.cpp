// The printer ports: each character is checked and written through the port's print
// target, or in headless mode recorded (with an injected fault, if the test set one).
#include "platform/printer/printer_port.h"

#include "platform/platform.h"
#include "platform/printer/print_target.h"

namespace zb {

namespace {

HeadlessPort& Recorded(int port) { return platform.ports[port == 2 ? 1 : 0]; }

// Headless: the status before writing the next character.
int HeadlessStatus(int port) {
    HeadlessPort& record = Recorded(port);
    if (record.failAfter == 0) {
        record.failAfter = -1;
        return record.failStatus;
    }
    return kPortSelected;
}

}  // namespace

PortResult PortWrite(int port, std::string_view text) {
    PortResult result;
    for (char c : text) {
        const uint8_t byte = static_cast<uint8_t>(c);
        int status = IsHeadless() ? HeadlessStatus(port) : TargetStatus(port);
        if ((status & kPortFailure) == 0) {
            if (IsHeadless()) {
                HeadlessPort& record = Recorded(port);
                record.bytes.push_back(c);
                if (record.failAfter > 0) --record.failAfter;
            } else {
                status = TargetWrite(port, byte);
            }
        }
        if ((status & kPortFailure) != 0) {
            result.status = status;
            return result;
        }
        ++result.sent;
    }
    return result;
}

void PortJobBegin(int port, std::string_view jobName) {
    if (IsHeadless()) {
        ++Recorded(port).jobsBegun;
        return;
    }
    TargetJobBegin(port, jobName);
}

std::string PortJobEnd(int port) {
    if (IsHeadless()) {
        ++Recorded(port).jobsEnded;
        return {};
    }
    return TargetJobEnd(port);
}

}  // namespace zb
