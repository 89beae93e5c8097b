// Print targets. For now every port is a raw path or nothing: a port bound to no path
// reports a printer that is not selected (a time-out), so the program's retry-or-withdraw
// dialogue appears. The PDF and system targets come with the print renderer.
#include "platform/print_target.h"

#include <cstdio>
#include <string>

#include "platform/printer_port.h"

namespace zb {

namespace {

struct Target {
    std::string path;
    std::FILE* file = nullptr;
};
Target targets[2];

Target& Of(int port) { return targets[port == 2 ? 1 : 0]; }

}  // namespace

void BindPrintTarget(int port, std::string_view target) { Of(port).path = std::string(target); }

int TargetStatus(int port) {
    Target& t = Of(port);
    if (t.path.empty() || t.path == "pdf" || t.path == "system") return kPortTimeOut;
    if (t.file == nullptr) t.file = std::fopen(t.path.c_str(), "ab");
    return t.file ? kPortSelected : kPortIoError;
}

int TargetWrite(int port, uint8_t byte) {
    Target& t = Of(port);
    if (t.file == nullptr || std::fputc(byte, t.file) == EOF) return kPortIoError;
    return kPortSelected;
}

void TargetJobBegin(int, std::string_view) {}

std::string TargetJobEnd(int port) {
    Target& t = Of(port);
    if (t.file != nullptr) {
        std::fclose(t.file);
        t.file = nullptr;
    }
    return {};
}

}  // namespace zb
