// One graphics screen encoded for each way of showing it, at a common cell size of
// 10 x 20 pixels (an 800 x 500 picture), and saved as a 640 x 480 PNG. The "bytes"
// counter is what one frame sends to the terminal (or writes to the file).
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "platform/graphics/graphics_present.h"

namespace {

using namespace zb;

void Lit(GraphicsFrame& frame, int x, int y) {
    if (x >= 0 && x < kGraphicsWidth && y >= 0 && y < kGraphicsHeight) frame.pixels[static_cast<size_t>(y * kGraphicsWidth + x)] = 1;
}

// A screen as busy as the budget overview: axes, a balance curve over a dotted ground,
// a two-pixel expenses line, hatched key boxes and some forty labels.
GraphicsFrame BusyFrame() {
    GraphicsFrame frame;
    for (int x = 75; x <= 595; ++x) Lit(frame, x, 91), Lit(frame, x, 175), Lit(frame, x, 171);
    for (int y = 91; y <= 175; ++y) Lit(frame, 75, y), Lit(frame, 595, y);
    for (int x = 80; x <= 590; ++x) {
        const int top = 120 + static_cast<int>(30 * std::sin(x / 40.0));
        Lit(frame, x, top);
        for (int y = top + 1; y < 171; ++y) {
            if (x % 4 == 0 && y % 2 == 0) Lit(frame, x, y);
        }
        const int expenses = 160 - static_cast<int>(8 * std::cos(x / 15.0));
        Lit(frame, x, expenses), Lit(frame, x, expenses - 1);
    }
    for (int y = 19; y <= 68; ++y)
        for (int x = 383; x <= 555; ++x)
            if (y == 19 || y == 68 || x == 383 || x == 555 || (x + y) % 6 == 0) Lit(frame, x, y);
    std::mt19937 random(1);
    for (int cell = 0; cell < 40 * 8; ++cell) {  // forty labels of eight characters
        const int row = 10 + cell / 80 % 14, column = cell % 80;
        frame.text[static_cast<size_t>(row * 80 + column)] = 'A';
        for (int k = 0; k < 20; ++k) Lit(frame, column * 8 + static_cast<int>(random() % 8), row * 8 + static_cast<int>(random() % 8));
    }
    return frame;
}

const PixelSize kPicture{800, 500};

template <typename Encode>
void EncodeFrame(benchmark::State& state, Encode encode) {
    const GraphicsFrame frame = BusyFrame();
    size_t bytes = 0;
    for (auto _ : state) {
        auto encoded = encode(frame);
        bytes = encoded.size();
        benchmark::DoNotOptimize(encoded);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Sixel(benchmark::State& state) { EncodeFrame(state, [](const GraphicsFrame& f) { return EncodeSixel(f, kPicture); }); }
void BM_Kitty(benchmark::State& state) { EncodeFrame(state, [](const GraphicsFrame& f) { return EncodeKitty(f, kPicture, false); }); }
void BM_Iterm(benchmark::State& state) { EncodeFrame(state, [](const GraphicsFrame& f) { return EncodeIterm(f, kPicture, false); }); }
void BM_Braille(benchmark::State& state) {
    EncodeFrame(state, [](const GraphicsFrame& f) {
        std::string all;
        for (const std::string& row : EncodeBraille(f)) all += row;
        return all;
    });
}
void BM_SavedPng(benchmark::State& state) { EncodeFrame(state, [](const GraphicsFrame& f) { return EncodePng(f, {640, 480}); }); }

BENCHMARK(BM_Sixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Kitty)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Iterm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Braille)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SavedPng)->Unit(benchmark::kMillisecond);

}  // namespace
