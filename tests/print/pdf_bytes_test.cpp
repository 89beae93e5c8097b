// The PDF of every printout, byte for byte: the sample's compact and verbose budgets
// and chosen weeks, on both papers, through the PDF target as the program prints them.
// The file tests/golden/pdf_hashes.txt holds each document's SHA-256; a change to the
// pages on purpose makes it again (remove it and run with ZB_UPDATE_GOLDEN set).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "dates/system_date.h"
#include "model/model.h"
#include "platform/platform.h"
#include "platform/printer/print_target.h"
#include "platform/printer/printer_port.h"
#include "print/print_job.h"
#include "print/printouts.h"
#include "print_support.h"

namespace zb {
namespace {

using test::Headless;

const std::filesystem::path kGolden = std::filesystem::path(ZB_SOURCE_DIR) / "tests/golden/pdf_hashes.txt";

std::string Sha256(const std::filesystem::path& file) {
    std::string said;
    if (FILE* pipe = popen(("sha256sum '" + file.string() + "'").c_str(), "r")) {
        char buffer[256];
        size_t got;
        while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) said.append(buffer, got);
        pclose(pipe);
    }
    return said.substr(0, said.find(' '));
}

// The printer bytes of one printout of the open budget, as the print subcommand runs it.
std::string PrinterStream(Headless& h, const std::function<void()>& printout) {
    platform.ports = {};
    systemDateState.dateConfirmed = true;
    platform.script.assign(2, ScriptedKey{"Y", KeyArrival::AtWait, 0});
    EXPECT_EQ(h.Run([&] {
        printout();
        EndPrintJob();
    }), test::RunEnd::Returned);
    return platform.ports[0].bytes;
}

// The PDF target's document for the stream; its hash.
std::string PrintedHash(Headless& h, const std::string& stream, PaperSize paper) {
    platform.mode = PlatformMode::Terminal;
    BindPrintTarget(1, "pdf");
    SetPrintPaper(paper);
    TargetJobBegin(1, "EXAMPLE");
    for (char c : stream) {
        EXPECT_EQ(TargetStatus(1) & kPortFailure, 0);
        TargetWrite(1, static_cast<uint8_t>(c));
    }
    const std::string said = TargetJobEnd(1);
    platform.mode = PlatformMode::Headless;
    SetPrintPaper(PaperSize::Letter);
    EXPECT_TRUE(said.starts_with("Printed to PRINTS/")) << said;
    const std::filesystem::path file = h.File(said.substr(11));
    const std::string hash = Sha256(file);
    std::filesystem::remove(file);
    return hash;
}

std::map<std::string, std::string> ReadGolden() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(kGolden);
    std::string name, hash;
    while (in >> name >> hash) hashes[name] = hash;
    return hashes;
}

TEST(PdfBytes, EveryPrintoutOnBothPapersIsTheSameDocument) {
    Headless h;
    test::OpenSampleBudget(h);
    std::vector<bool> chosen(54, false);
    chosen[1] = chosen[5] = chosen[6] = chosen[52] = true;
    const std::map<std::string, std::string> streams = {
        {"compact", PrinterStream(h, [] { PrintBudget(false); })},
        {"verbose", PrinterStream(h, [] { PrintBudget(true); })},
        {"weeks", PrinterStream(h, [&] { PrintChosenWeeks(chosen); })},
    };
    std::map<std::string, std::string> made;
    for (const auto& [name, stream] : streams) {
        ASSERT_GT(stream.size(), 1000u) << name;
        made[name + "-letter"] = PrintedHash(h, stream, PaperSize::Letter);
        made[name + "-a4"] = PrintedHash(h, stream, PaperSize::A4);
    }
    if (!std::filesystem::exists(kGolden) && std::getenv("ZB_UPDATE_GOLDEN")) {
        std::ofstream out(kGolden);
        for (const auto& [name, hash] : made) out << name << ' ' << hash << '\n';
    }
    const std::map<std::string, std::string> golden = ReadGolden();
    ASSERT_FALSE(golden.empty()) << "missing " << kGolden;
    for (const auto& [name, hash] : made) {
        ASSERT_TRUE(golden.count(name)) << name;
        EXPECT_EQ(hash, golden.at(name)) << "the PDF of the " << name << " printout changed";
    }
}

}  // namespace
}  // namespace zb
