// The graphics screen's encoders, each decoded back to the pixels it was given, and
// the screen saved as a picture.
#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <random>

#include "platform/system/files.h"
#include "platform/graphics/graphics_present.h"
#include "platform/platform.h"
#include "support/headless.h"

namespace zb {
namespace {

void Lit(GraphicsFrame& frame, int x, int y) { frame.pixels[static_cast<size_t>(y * kGraphicsWidth + x)] = 1; }

// A frame with what graphs are made of: a box, a diagonal, a dotted line, a filled
// block reaching the bottom right corner, and a label in the text grid with lit pixels.
GraphicsFrame ChartFrame() {
    GraphicsFrame frame;
    for (int x = 75; x <= 595; ++x) Lit(frame, x, 91), Lit(frame, x, 175);
    for (int y = 91; y <= 175; ++y) Lit(frame, 75, y), Lit(frame, 595, y);
    for (int i = 0; i < 80; ++i) Lit(frame, 100 + i, 95 + i);
    for (int x = 0; x < 640; x += 2) Lit(frame, x, 50);
    for (int y = 180; y < 200; ++y)
        for (int x = 600; x < 640; ++x) Lit(frame, x, y);
    const std::string label = "BUDGET";
    for (size_t i = 0; i < label.size(); ++i) {
        const int column = 8 + static_cast<int>(i);
        frame.text[static_cast<size_t>(10 * 80 + column)] = static_cast<uint8_t>(label[i]);
        for (int k = 1; k < 7; ++k) Lit(frame, column * 8 + k, 10 * 8 + k);
    }
    return frame;
}

// Random pixels: big enough a PNG to need several kitty chunks.
GraphicsFrame NoiseFrame() {
    GraphicsFrame frame;
    std::mt19937 random(7);
    for (auto& pixel : frame.pixels) pixel = random() % 2;
    return frame;
}

// A small sixel decoder: the colour register index painted at each pixel, -1 where
// nothing was painted, and the colours defined.
struct SixelPicture {
    int width = 0, height = 0;
    std::vector<int> pixels;
    std::map<int, std::array<int, 3>> colours;
    int At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

int ReadNumber(std::string_view data, size_t& i) {
    int value = 0;
    while (i < data.size() && std::isdigit(static_cast<unsigned char>(data[i]))) value = value * 10 + (data[i++] - '0');
    return value;
}

SixelPicture DecodeSixel(std::string_view sequence) {
    SixelPicture picture;
    EXPECT_TRUE(sequence.starts_with("\033P")) << "no DCS";
    EXPECT_TRUE(sequence.ends_with("\033\\")) << "no string terminator";
    size_t i = sequence.find('q') + 1;
    std::string_view data = sequence.substr(0, sequence.size() - 2);
    int colour = 0, x = 0, band = 0;
    while (i < data.size()) {
        const char c = data[i];
        if (c == '"') {
            ++i;
            std::vector<int> numbers;
            for (;;) {
                numbers.push_back(ReadNumber(data, i));
                if (i < data.size() && data[i] == ';') {
                    ++i;
                } else {
                    break;
                }
            }
            EXPECT_EQ(numbers.size(), 4u);
            picture.width = numbers[2];
            picture.height = numbers[3];
            picture.pixels.assign(static_cast<size_t>(picture.width * picture.height), -1);
        } else if (c == '#') {
            ++i;
            colour = ReadNumber(data, i);
            if (i < data.size() && data[i] == ';') {
                ++i;
                EXPECT_EQ(ReadNumber(data, i), 2) << "colours are given as RGB";
                std::array<int, 3> rgb{};
                for (int& part : rgb) {
                    EXPECT_EQ(data[i], ';');
                    ++i;
                    part = ReadNumber(data, i);
                }
                picture.colours[colour] = rgb;
            }
        } else if (c == '$') {
            x = 0, ++i;
        } else if (c == '-') {
            x = 0, ++band, ++i;
        } else {
            int count = 1;
            if (c == '!') {
                ++i;
                count = ReadNumber(data, i);
            }
            const int bits = data[i++] - 63;
            EXPECT_GE(bits, 0);
            EXPECT_LT(bits, 64);
            for (int n = 0; n < count; ++n, ++x) {
                for (int k = 0; k < 6; ++k) {
                    const int y = band * 6 + k;
                    if (!(bits & (1 << k))) continue;
                    EXPECT_LT(x, picture.width);
                    EXPECT_LT(y, picture.height) << "a sixel paints below the picture";
                    if (x < picture.width && y < picture.height) picture.pixels[static_cast<size_t>(y * picture.width + x)] = colour;
                }
            }
        }
    }
    return picture;
}

struct PngPicture {
    int width = 0, height = 0, bitDepth = 0, colourType = -1;
    std::vector<uint8_t> grey;  // one byte a pixel
    bool Lit(int x, int y) const { return grey[static_cast<size_t>(y * width + x)] != 0; }
};

PngPicture DecodePng(const std::vector<uint8_t>& bytes) {
    PngPicture picture;
    if (bytes.size() < 26) return picture;
    picture.bitDepth = bytes[24];
    picture.colourType = bytes[25];
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return picture;
    image.format = PNG_FORMAT_GRAY;
    picture.width = static_cast<int>(image.width);
    picture.height = static_cast<int>(image.height);
    picture.grey.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.grey.data(), 0, nullptr)) picture.grey.clear();
    return picture;
}

std::vector<uint8_t> FromBase64(std::string_view text) {
    std::vector<uint8_t> out;
    uint32_t group = 0;
    int bits = 0;
    for (char c : text) {
        int value = c >= 'A' && c <= 'Z'   ? c - 'A'
                    : c >= 'a' && c <= 'z' ? c - 'a' + 26
                    : c >= '0' && c <= '9' ? c - '0' + 52
                    : c == '+'             ? 62
                    : c == '/'             ? 63
                                           : -1;
        if (value < 0) continue;
        group = (group << 6) | static_cast<uint32_t>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    return out;
}

// The frame scaled nearest-neighbour, as an independent reference.
bool Expected(const GraphicsFrame& frame, PixelSize size, int x, int y) {
    return frame.Lit(x * 640 / size.width, y * 200 / size.height);
}

TEST(Sixel, DecodesBackToTheSamePixelsAtEverySize) {
    const GraphicsFrame frame = ChartFrame();
    for (PixelSize size : {PixelSize{640, 200}, PixelSize{800, 500}, PixelSize{720, 425}, PixelSize{1280, 400}}) {
        const SixelPicture picture = DecodeSixel(EncodeSixel(frame, size));
        ASSERT_EQ(picture.width, size.width);
        ASSERT_EQ(picture.height, size.height);
        EXPECT_EQ(picture.colours.at(0), (std::array<int, 3>{0, 0, 0}));
        EXPECT_EQ(picture.colours.at(1), (std::array<int, 3>{100, 100, 100}));
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) wrong += picture.At(x, y) != (Expected(frame, size, x, y) ? 1 : 0);
        }
        EXPECT_EQ(wrong, 0) << size.width << " x " << size.height << " (unpainted pixels count as wrong)";
    }
}

TEST(Sixel, EmptyAndFullFramesStillPaintEveryPixel) {
    GraphicsFrame full;
    full.pixels.fill(1);
    for (const GraphicsFrame& frame : {GraphicsFrame{}, full}) {
        const SixelPicture picture = DecodeSixel(EncodeSixel(frame, {640, 200}));
        const int colour = frame.pixels[0];
        EXPECT_EQ(std::count(picture.pixels.begin(), picture.pixels.end(), colour), 640 * 200);
    }
}

TEST(Png, SavedSizeRepeatsRowsForTheScreensShape) {
    GraphicsFrame stripes;  // every other row lit
    for (int y = 0; y < 200; y += 2)
        for (int x = 0; x < 640; ++x) Lit(stripes, x, y);
    const PngPicture picture = DecodePng(EncodePng(stripes, {640, 480}));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    EXPECT_EQ(picture.bitDepth, 1);
    EXPECT_EQ(picture.colourType, PNG_COLOR_TYPE_GRAY);
    // Each of the 200 screen rows becomes a run of two or three picture rows, in order.
    std::vector<int> runs;
    for (int y = 0; y < 480; ++y) {
        if (y == 0 || picture.Lit(0, y) != picture.Lit(0, y - 1)) runs.push_back(0);
        ++runs.back();
        EXPECT_EQ(picture.Lit(0, y), picture.Lit(639, y));
    }
    ASSERT_EQ(runs.size(), 200u);
    EXPECT_TRUE(picture.Lit(0, 0));
    for (int run : runs) EXPECT_TRUE(run == 2 || run == 3) << run;
}

TEST(Png, DecodesBackToTheSamePixels) {
    const GraphicsFrame frame = ChartFrame();
    for (PixelSize size : {PixelSize{640, 200}, PixelSize{803, 500}}) {
        const PngPicture picture = DecodePng(EncodePng(frame, size));
        ASSERT_EQ(picture.width, size.width);
        ASSERT_EQ(picture.height, size.height);
        int wrong = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) wrong += picture.Lit(x, y) != Expected(frame, size, x, y);
        }
        EXPECT_EQ(wrong, 0);
    }
}

// The escapes of one kitty transmission: control keys and payload of each.
std::vector<std::pair<std::string, std::string>> KittyEscapes(std::string_view stream) {
    std::vector<std::pair<std::string, std::string>> escapes;
    while (!stream.empty()) {
        EXPECT_TRUE(stream.starts_with("\033_G")) << stream.substr(0, 20);
        const size_t end = stream.find("\033\\");
        if (!stream.starts_with("\033_G") || end == std::string_view::npos) break;
        const std::string_view body = stream.substr(3, end - 3);
        const size_t semicolon = body.find(';');
        escapes.emplace_back(std::string(body.substr(0, semicolon)),
                             semicolon == std::string_view::npos ? "" : std::string(body.substr(semicolon + 1)));
        stream.remove_prefix(end + 2);
    }
    return escapes;
}

// Undoes tmux's passthrough wrapping of every escape in the stream.
std::string Unwrapped(std::string_view stream) {
    std::string out;
    const std::string_view open = "\033Ptmux;";
    while (!stream.empty()) {
        EXPECT_TRUE(stream.starts_with(open));
        if (!stream.starts_with(open)) break;
        stream.remove_prefix(open.size());
        for (;;) {
            if (stream.starts_with("\033\033")) {
                out += '\033';
                stream.remove_prefix(2);
            } else if (stream.starts_with("\033\\")) {
                stream.remove_prefix(2);
                break;
            } else {
                EXPECT_NE(stream.front(), '\033') << "a lone escape inside the wrapping";
                out += stream.front();
                stream.remove_prefix(1);
            }
        }
    }
    return out;
}

TEST(Kitty, ChunksOfAtMost4096CarryThePng) {
    const GraphicsFrame frame = NoiseFrame();
    const PixelSize size{800, 500};
    const auto escapes = KittyEscapes(EncodeKitty(frame, size, false));
    ASSERT_GT(escapes.size(), 2u);
    std::string payload;
    for (size_t i = 0; i < escapes.size(); ++i) {
        const auto& [keys, chunk] = escapes[i];
        EXPECT_LE(chunk.size(), 4096u);
        EXPECT_EQ(chunk.size() % 4, 0u);
        const bool last = i + 1 == escapes.size();
        EXPECT_TRUE(keys.ends_with(last ? "m=0" : "m=1")) << keys;
        if (i == 0) {
            for (const char* key : {"a=T", "f=100", "q=2", "C=1", "i=1"}) {
                EXPECT_NE(keys.find(key), std::string::npos) << key;
            }
            EXPECT_EQ(keys.find("c="), std::string::npos) << "a cell count would have the terminal scale it";
            EXPECT_EQ(keys.find("r="), std::string::npos);
        } else {
            EXPECT_EQ(keys.find("a="), std::string::npos) << "only the first chunk carries the controls";
        }
        payload += chunk;
    }
    EXPECT_EQ(FromBase64(payload), EncodePng(frame, size));
}

TEST(Kitty, SmallPictureIsOneEscapeAndDeletingNamesTheImage) {
    const auto escapes = KittyEscapes(EncodeKitty(ChartFrame(), {640, 200}, false));
    ASSERT_EQ(escapes.size(), 1u);
    EXPECT_TRUE(escapes[0].first.ends_with("m=0"));
    EXPECT_EQ(FromBase64(escapes[0].second), EncodePng(ChartFrame(), {640, 200}));
    EXPECT_EQ(KittyDeleteImages(false), "\033_Ga=d,d=I,i=1,q=2\033\\");
}

TEST(Tmux, PassthroughWrapsEachEscapeAndDoublesItsEscapes) {
    const GraphicsFrame frame = NoiseFrame();
    const std::string plain = EncodeKitty(frame, {800, 500}, false);
    const std::string wrapped = EncodeKitty(frame, {800, 500}, true);
    EXPECT_EQ(Unwrapped(wrapped), plain);
    // One wrapping per kitty escape, so tmux never sees one too long.
    size_t wrappings = 0;
    for (size_t at = wrapped.find("\033Ptmux;"); at != std::string::npos; at = wrapped.find("\033Ptmux;", at + 1)) ++wrappings;
    EXPECT_EQ(wrappings, KittyEscapes(plain).size());
    EXPECT_EQ(Unwrapped(EncodeIterm(frame, {640, 200}, true)), EncodeIterm(frame, {640, 200}, false));
    EXPECT_EQ(Unwrapped(KittyDeleteImages(true)), KittyDeleteImages(false));
}

TEST(Iterm, InlineImageFramingCarriesThePng) {
    const GraphicsFrame frame = ChartFrame();
    const std::string sequence = EncodeIterm(frame, {800, 500}, false);
    const std::vector<uint8_t> png = EncodePng(frame, {800, 500});
    const std::string head = "\033]1337;File=inline=1;size=" + std::to_string(png.size()) + ";";
    ASSERT_TRUE(sequence.starts_with(head)) << sequence.substr(0, 60);
    ASSERT_TRUE(sequence.ends_with("\a"));
    const size_t colon = sequence.find(':');
    const std::string arguments = sequence.substr(head.size(), colon - head.size());
    for (const char* argument : {"width=800px", "height=500px", "preserveAspectRatio=0", "doNotMoveCursor=1"}) {
        EXPECT_NE(arguments.find(argument), std::string::npos) << argument;
    }
    EXPECT_EQ(FromBase64(std::string_view(sequence).substr(colon + 1, sequence.size() - colon - 2)), png);
}

// Every way gets the frame in whole multiples where it fits, so every frame pixel is a
// block of one size; for sixel within the cell area above the last row (xterm draws no
// sixel there), cut to the terminal's largest picture.
TEST(PictureSize, WholeMultiplesOrTheAreaWithinTheTerminalsLimit) {
    struct Case {
        GraphicsProtocol protocol;
        PixelSize area, limit, expected;
    };
    const PixelSize untold{0, 0};
    const Case cases[] = {
        {GraphicsProtocol::Kitty, {720, 500}, untold, {640, 400}},    // 9 x 20 cells: 1 x 2
        {GraphicsProtocol::Kitty, {1600, 1000}, untold, {1280, 1000}},  // 20 x 40 cells: 2 x 5
        {GraphicsProtocol::Kitty, {560, 325}, untold, {560, 200}},    // 7 x 13 cells: narrower than the frame
        {GraphicsProtocol::Iterm, {800, 500}, untold, {640, 400}},
        {GraphicsProtocol::Sixel, {800, 500}, untold, {640, 400}},      // 480 above the last text row
        {GraphicsProtocol::Sixel, {1600, 1000}, untold, {1280, 800}},   // 960 above it: 2 x 4
        {GraphicsProtocol::Sixel, {960, 600}, {960, 600}, {640, 400}},  // 576 above it
        {GraphicsProtocol::Sixel, {960, 600}, {800, 480}, {640, 400}},  // xterm as a VT340
        {GraphicsProtocol::Sixel, {480, 325}, {1000, 1000}, {480, 200}},  // narrower than the frame
    };
    for (const Case& c : cases) {
        const PixelSize size = PictureSizeFor(c.protocol, c.area, c.limit);
        EXPECT_EQ(size.width, c.expected.width) << c.area.width << " x " << c.area.height;
        EXPECT_EQ(size.height, c.expected.height) << c.area.width << " x " << c.area.height;
    }
}

TEST(Base64, PaddingOfEveryLength) {
    const uint8_t bytes[] = {'M', 'a', 'n', 0xFF};
    EXPECT_EQ(Base64(bytes, 0), "");
    EXPECT_EQ(Base64(bytes, 1), "TQ==");
    EXPECT_EQ(Base64(bytes, 2), "TWE=");
    EXPECT_EQ(Base64(bytes, 3), "TWFu");
    EXPECT_EQ(Base64(bytes, 4), "TWFu/w==");
}

TEST(Braille, DotsOfKnownPatternsAndTextAsCharacters) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> pixels;  // within the cell
        uint8_t text;
        char32_t shown;
    } cases[] = {
        {"nothing", {}, 0, U' '},
        {"top left pixel: dot 1", {{0, 0}}, 0, U'\u2801'},
        {"left half, second pair of rows: dot 2", {{3, 3}}, 0, U'\u2802'},
        {"right half, rows 4-5: dot 6", {{4, 5}}, 0, U'\u2820'},
        {"bottom left: dot 7", {{0, 7}}, 0, U'\u2840'},
        {"bottom right pixel: dot 8", {{7, 7}}, 0, U'\u2880'},
        {"a horizontal line across the top", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}, 0, U'\u2809'},
        {"a vertical line down the left", {{1, 0}, {1, 2}, {1, 4}, {1, 6}}, 0, U'\u2847'},
        {"a letter", {{2, 2}, {3, 4}}, 'A', U'A'},
        {"the graphs' right-pointing triangle", {{1, 1}}, 16, U'\u25BA'},
        {"a letter since wiped out by a fill", {}, 'A', U' '},
        {"a blank written over, then a line drawn", {{0, 0}}, ' ', U'\u2801'},
    };
    for (const Case& c : cases) {
        GraphicsFrame frame;
        const int row = 12, column = 40;
        for (auto [x, y] : c.pixels) Lit(frame, column * 8 + x, row * 8 + y);
        frame.text[static_cast<size_t>(row * 80 + column)] = c.text;
        EXPECT_EQ(static_cast<uint32_t>(BrailleCell(frame, row, column)), static_cast<uint32_t>(c.shown)) << c.what;
    }
    GraphicsFrame full;
    full.pixels.fill(1);
    EXPECT_EQ(BrailleCell(full, 24, 79), U'\u28FF');
}

TEST(Braille, TwentyFiveRowsOfEightyCharacters) {
    const std::vector<std::string> rows = EncodeBraille(ChartFrame());
    ASSERT_EQ(rows.size(), 25u);
    for (const std::string& row : rows) {
        const auto characters = std::count_if(row.begin(), row.end(), [](char c) { return (c & 0xC0) != 0x80; });
        EXPECT_EQ(characters, 80);
    }
    EXPECT_NE(rows[10].find("BUDGET"), std::string::npos) << rows[10];
    EXPECT_NE(rows[11].find("\u2812"), std::string::npos) << "the box's top edge (y 91) on dots 2 and 5";
}

struct SavedPicture : ::testing::Test {
    test::Headless h;  // a fresh data directory as the working directory, a fixed clock
    SavedPicture() { graphicsFrame = ChartFrame(); }
    ~SavedPicture() override { graphicsFrame = GraphicsFrame{}; }
};

TEST_F(SavedPicture, NamedByBudgetDateAndTimeNeverOverwritten) {
    platform.virtualSeconds = 14 * 3600 + 32 * 60 + 59;
    EXPECT_EQ(SaveGraphicsPng("EXAMPLE ").file, "PRINTS/EXAMPLE-20261222-1432.png");
    EXPECT_EQ(SaveGraphicsPng("EXAMPLE ").file, "PRINTS/EXAMPLE-20261222-1432-2.png");
    EXPECT_EQ(SaveGraphicsPng("EXAMPLE ").file, "PRINTS/EXAMPLE-20261222-1432-3.png");
    const PngPicture picture = DecodePng(h.ReadBytes("PRINTS/EXAMPLE-20261222-1432-2.png"));
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    EXPECT_TRUE(picture.Lit(75, 91 * 480 / 200 + 1)) << "the box's top left corner";
    EXPECT_FALSE(picture.Lit(300, 300));
    std::vector<std::string> names;
    ASSERT_EQ(ListDirectory("PRINTS", names), kFileOk);
    EXPECT_EQ(names.size(), 3u) << "no temporary file is left behind";
}

TEST_F(SavedPicture, NameCannotLeaveTheFolder) {
    EXPECT_EQ(SaveGraphicsPng("../A.B/C").file, "PRINTS/ABC-20261222-1200.png");
    EXPECT_EQ(SaveGraphicsPng("        ").file, "PRINTS/GRAPH-20261222-1200.png");
    EXPECT_EQ(SaveGraphicsPng("RENT2027.BGT").file, "PRINTS/RENT2027-20261222-1200.png");
}

TEST_F(SavedPicture, FailureWritesNothingAndSaysSo) {
    fileFaults.failWrites = -1;
    fileFaults.pathContains = ".png";
    EXPECT_EQ(SaveGraphicsPng("EXAMPLE").file, "");
    fileFaults = FileFaults{};
    std::vector<std::string> names;
    ASSERT_EQ(ListDirectory("PRINTS", names), kFileOk);
    EXPECT_TRUE(names.empty());
    // PRINTS taken by a file: no folder can be made there.
    std::filesystem::remove_all("PRINTS");
    h.WriteBytes("PRINTS", {'x'});
    EXPECT_EQ(SaveGraphicsPng("EXAMPLE").file, "");
}

}  // namespace
}  // namespace zb
