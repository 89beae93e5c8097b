// screen_trace: the whole program, headless, on a fresh data directory made from the
// installed templates, driven by a scripted tour and by random key walks; writes one
// line for every key wait (the walk, the wait's number and a digest of the page's
// characters and colours, in graphics mode of the pixels and the text grid too), and at
// the end of each walk a digest of what the printer ports received and the number of beeps. Two builds give the same trace exactly when
// they showed the same screens, beeped alike and printed the same bytes: a
// differential of a change that must not change them.
//
//   screen_trace [SEEDS [KEYS]] > trace.txt
// ZB_TRACE_PAGES=1 writes every page too; ZB_TRACE_TOUR="KEY NAMES" tours by other keys.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "main/program.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/platform.h"
#include "support/headless.h"
#include "support/monkey_keys.h"

namespace {

using zb::test::Headless;

uint64_t Digest(const void* data, size_t size, uint64_t hash = 1469598103934665603ULL) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ULL;
    return hash;
}

// A tour of the sample budget: its income, quarterly and cross-section views, the printouts and the
// graphs.
const char* const kTour =
    "x Up Enter Enter Enter Enter F1 Esc x F5 Down Enter Down Down PgDn Enter F5 End Enter F5 Home F1 Esc F5 "
    "Down Enter Enter y y x Up Up Enter y x Enter Right Enter Down Enter F2 x Down Enter y x Up Enter "
    "Down Down Enter x x F1 x F2 x Esc x Enter";

void Walk(const std::string& name, const std::vector<std::string>& keys, bool pages) {
    Headless h;
    std::filesystem::copy(ZB_TEMPLATE_DIR, h.dir, std::filesystem::copy_options::recursive |
                                                      std::filesystem::copy_options::overwrite_existing);
    long wait = 0;
    h.atKeyWait = [&] {
        uint64_t page = Digest(zb::platform.page.data(), zb::platform.page.size());
        if (zb::graphicsFrame.active) {
            const zb::GraphicsFrame& frame = zb::graphicsFrame;
            page = Digest(frame.text.data(), frame.text.size(), Digest(frame.pixels.data(), frame.pixels.size(), page));
        }
        std::printf("%s %ld %016llx\n", name.c_str(), wait++, static_cast<unsigned long long>(page));
        if (pages) std::printf("%s", h.Page().c_str());
    };
    h.Keys(keys);
    const std::string end(1, zb::kFieldEnd);
    const std::string tail = end + "BUDGETS/" + end + "BACKUP/" + end + "PROGRAM/" + end;
    for (int runs = 0; !zb::platform.script.empty() && runs < 50; ++runs) {
        if (h.Run([&] { zb::ProgramEntry(tail); }) == zb::test::RunEnd::ScriptEnded) break;
        zb::test::ResetModuleStates();
    }
    uint64_t printed = 1469598103934665603ULL;
    for (const auto& port : zb::platform.ports) printed = Digest(port.bytes.data(), port.bytes.size(), printed);
    std::printf("%s end printed %016llx beeps %d tunes %d\n", name.c_str(), static_cast<unsigned long long>(printed),
                zb::platform.beepCount, zb::platform.tuneCount);
}

std::vector<std::string> TourKeys() {
    Headless names;  // Press turns key names into key texts on the driver's script
    const char* tour = std::getenv("ZB_TRACE_TOUR");
    names.Press(tour != nullptr ? tour : kTour);
    std::vector<std::string> keys;
    for (const zb::ScriptedKey& key : zb::platform.script) keys.push_back(key.text);
    return keys;
}

}  // namespace

int main(int argc, char** argv) {
    const long seeds = argc > 1 ? std::atol(argv[1]) : 40;
    const long length = argc > 2 ? std::atol(argv[2]) : 600;
    const bool pages = std::getenv("ZB_TRACE_PAGES") != nullptr;
    Walk("tour", TourKeys(), pages);
    for (long seed = 1; seed <= seeds; ++seed) {
        std::mt19937 random(static_cast<unsigned>(seed));
        std::vector<std::string> keys;
        for (long k = 0; k < length; ++k) keys.push_back(zb::test::MonkeyKeyOf(static_cast<uint8_t>(random())));
        Walk("seed" + std::to_string(seed), keys, pages);
    }
    return 0;
}
