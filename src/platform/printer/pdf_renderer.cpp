// The renderer program's client. Bytes are passed on in blocks, so a job costs a few
// hundred writes, and the renderer's answer is read while they go, so neither waits on
// a full pipe.
#include "platform/printer/pdf_renderer.h"

#include <cstdio>

namespace zb {

namespace {

constexpr const char* kRendererName = "zbudget-render";
constexpr double kCheckSeconds = 20;
constexpr size_t kBlock = 1 << 16;

struct Readiness {
    bool asked = false;
    std::string problem;
};
Readiness readiness;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string DateText(CalendarDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string RendererMissing() { return std::string("PDF printing needs ") + kRendererName + ", installed with zbudget"; }

}  // namespace

void ResetPdfRendererCheck() { readiness = Readiness{}; }

bool PdfRendererReady(std::string& problem) {
    if (!readiness.asked) {
        readiness.asked = true;
        const std::string renderer = HelperProgramPath(kRendererName);
        if (renderer.empty()) {
            readiness.problem = RendererMissing();
        } else {
            const CommandResult checked = RunCommand({renderer, "--check"}, kCheckSeconds);
            if (checked.exitCode != 0) {
                readiness.problem = FirstLine(checked.output);
                if (readiness.problem.empty()) readiness.problem = "PDF printing: " + renderer + " does not start";
            }
        }
    }
    problem = readiness.problem;
    return problem.empty();
}

PdfRendering::~PdfRendering() { Abandon(); }

bool PdfRendering::Start(PaperSize paper, CalendarDate date, const std::string& title, std::string& problem) {
    Abandon();
    const std::string renderer = HelperProgramPath(kRendererName);
    if (renderer.empty()) {
        problem = RendererMissing();
        return false;
    }
    if (!StartPiped({renderer, paper == PaperSize::A4 ? "a4" : "letter", DateText(date), title}, program_)) {
        problem = "PDF printing: " + renderer + " does not start";
        return false;
    }
    pending_.reserve(kBlock);
    return true;
}

bool PdfRendering::Flush() {
    const bool sent = SendToPiped(program_, pending_.data(), pending_.size());
    pending_.clear();
    return sent;
}

bool PdfRendering::Feed(uint8_t byte) {
    if (!Started()) return false;
    pending_.push_back(byte);
    return pending_.size() < kBlock || Flush();
}

PdfDocument PdfRendering::Finish() {
    PdfDocument document;
    if (!Started()) {
        document.problem = "PDF printing failed: the renderer was not started";
        return document;
    }
    Flush();
    const int status = FinishPiped(program_);
    if (status == 0 && !program_.received.empty()) {
        document.bytes = std::move(program_.received);
    } else {
        document.problem = FirstLine(program_.said);
        if (document.problem.empty()) document.problem = "PDF printing failed: the renderer ended early";
    }
    Abandon();
    return document;
}

void PdfRendering::Abandon() {
    StopPiped(program_);
    program_ = PipedProgram{};
    pending_.clear();
}

PdfDocument RenderPrinterBytes(std::string_view bytes, PaperSize paper, CalendarDate date, const std::string& title) {
    PdfRendering rendering;
    PdfDocument document;
    if (!rendering.Start(paper, date, title, document.problem)) return document;
    for (char c : bytes) {
        if (!rendering.Feed(static_cast<uint8_t>(c))) break;
    }
    return rendering.Finish();
}

}  // namespace zb
