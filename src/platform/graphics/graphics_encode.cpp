// The encoders of the graphics screen: sixel, PNG (through libpng), the kitty and
// iTerm2 framings of a PNG, and braille text. libpng (and zlib behind it) is loaded at
// the first PNG, so a run that never makes one never maps them.
#include <dlfcn.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>

#include "platform/cp437.h"
#include "platform/graphics/graphics_present.h"

namespace zb {

namespace {

const std::string kEsc = "\033";
const std::string kStringTerminator = "\033\\";
constexpr size_t kKittyChunk = 4096;  // base64 characters per kitty escape, the protocol's limit

// One row of the scaled picture as 0/1 values.
std::vector<uint8_t> ScaledRow(const GraphicsFrame& frame, PixelSize size, int y) {
    std::vector<uint8_t> row(static_cast<size_t>(size.width));
    const int sourceY = y * kGraphicsHeight / size.height;
    for (int x = 0; x < size.width; ++x) {
        row[static_cast<size_t>(x)] = frame.Lit(x * kGraphicsWidth / size.width, sourceY) ? 1 : 0;
    }
    return row;
}

// Appends one sixel character `count` times, run-length coded when that is shorter.
void AppendRun(std::string& out, char sixel, int count) {
    if (count >= 4) {
        out += '!' + std::to_string(count) + sixel;
    } else {
        out.append(static_cast<size_t>(count), sixel);
    }
}

// One colour's pass over a band of six rows: returns false when the colour has no pixel there.
bool AppendBandColour(std::string& out, const std::vector<std::vector<uint8_t>>& rows, uint8_t colour) {
    const size_t width = rows.front().size();
    std::string data;
    char run = 0;
    int runLength = 0;
    bool any = false;
    for (size_t x = 0; x < width; ++x) {
        int bits = 0;
        for (size_t k = 0; k < rows.size(); ++k) {
            if (rows[k][x] == colour) bits |= 1 << k;
        }
        any = any || bits != 0;
        const char sixel = static_cast<char>(63 + bits);
        if (sixel == run) {
            ++runLength;
            continue;
        }
        if (runLength > 0) AppendRun(data, run, runLength);
        run = sixel;
        runLength = 1;
    }
    if (run != '?') AppendRun(data, run, runLength);  // a trailing empty run paints nothing
    if (!any) return false;
    out += '#' + std::to_string(colour) + data;
    return true;
}

// The libpng functions the encoder calls, from the library loaded on first use.
struct PngLibrary {
    bool tried = false;
    bool ready = false;
    decltype(&png_create_write_struct) createWriteStruct = nullptr;
    decltype(&png_create_info_struct) createInfoStruct = nullptr;
    decltype(&png_destroy_write_struct) destroyWriteStruct = nullptr;
    decltype(&png_set_longjmp_fn) setLongjmpFn = nullptr;
    decltype(&png_set_write_fn) setWriteFn = nullptr;
    decltype(&png_get_io_ptr) getIoPtr = nullptr;
    decltype(&png_set_IHDR) setIhdr = nullptr;
    decltype(&png_set_compression_level) setCompressionLevel = nullptr;
    decltype(&png_write_info) writeInfo = nullptr;
    decltype(&png_write_image) writeImage = nullptr;
    decltype(&png_write_end) writeEnd = nullptr;
};
PngLibrary pngLibrary;  // kept across runs: the library, loaded once

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library this program was built against (its soname), once a run.
const PngLibrary* LoadedPng() {
    PngLibrary& p = pngLibrary;
    if (p.tried) return p.ready ? &p : nullptr;
    p.tried = true;
    const std::string soname =
        "libpng" + std::to_string(PNG_LIBPNG_VER_DLLNUM) + ".so." + std::to_string(PNG_LIBPNG_VER_SONUM);
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    p.ready = Find(library, "png_create_write_struct", p.createWriteStruct) &&
              Find(library, "png_create_info_struct", p.createInfoStruct) &&
              Find(library, "png_destroy_write_struct", p.destroyWriteStruct) &&
              Find(library, "png_set_longjmp_fn", p.setLongjmpFn) && Find(library, "png_set_write_fn", p.setWriteFn) &&
              Find(library, "png_get_io_ptr", p.getIoPtr) && Find(library, "png_set_IHDR", p.setIhdr) &&
              Find(library, "png_set_compression_level", p.setCompressionLevel) &&
              Find(library, "png_write_info", p.writeInfo) && Find(library, "png_write_image", p.writeImage) &&
              Find(library, "png_write_end", p.writeEnd);
    return p.ready ? &p : nullptr;
}

void WritePngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(pngLibrary.getIoPtr(png));
    out->insert(out->end(), data, data + length);
}

// Writes one-bit grey rows as a PNG; false when libpng is missing or fails.
bool WritePng(PixelSize size, png_bytep* rows, std::vector<uint8_t>& out) {
    const PngLibrary* lib = LoadedPng();
    if (lib == nullptr) return false;
    png_structp png = lib->createWriteStruct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = lib->createInfoStruct(png);
    if (!info || setjmp(*lib->setLongjmpFn(png, std::longjmp, sizeof(std::jmp_buf)))) {
        lib->destroyWriteStruct(&png, info ? &info : nullptr);
        return false;
    }
    lib->setWriteFn(png, &out, WritePngBytes, nullptr);
    lib->setIhdr(png, info, static_cast<png_uint_32>(size.width), static_cast<png_uint_32>(size.height), 1,
                 PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    lib->setCompressionLevel(png, 9);
    lib->writeInfo(png, info);
    lib->writeImage(png, rows);
    lib->writeEnd(png, nullptr);
    lib->destroyWriteStruct(&png, &info);
    return true;
}

// A kitty graphics escape with its control keys and payload.
std::string KittyEscape(const std::string& keys, std::string_view payload, bool tmuxPassthrough) {
    std::string sequence = kEsc + "_G" + keys + (payload.empty() ? "" : ";") + std::string(payload) +
                           kStringTerminator;
    return tmuxPassthrough ? WrapForTmux(sequence) : sequence;
}

}  // namespace

std::string EncodeSixel(const GraphicsFrame& frame, PixelSize size) {
    // P2 = 1: pixels left unpainted keep what is underneath; every pixel is painted anyway.
    std::string out = kEsc + "P0;1;0q\"1;1;" + std::to_string(size.width) + ";" +
                      std::to_string(size.height) + "#0;2;0;0;0#1;2;100;100;100";
    for (int top = 0; top < size.height; top += 6) {
        std::vector<std::vector<uint8_t>> rows;
        for (int y = top; y < std::min(top + 6, size.height); ++y) rows.push_back(ScaledRow(frame, size, y));
        const bool dark = AppendBandColour(out, rows, 0);
        if (dark) out += '$';
        if (!AppendBandColour(out, rows, 1) && dark) out.pop_back();  // no carriage return needed
        out += '-';
    }
    out.pop_back();  // no new band after the last
    return out + kStringTerminator;
}

std::vector<uint8_t> EncodePng(const GraphicsFrame& frame, PixelSize size) {
    // Packed before libpng is called: its errors jump back past this function's frames.
    const size_t stride = static_cast<size_t>((size.width + 7) / 8);
    std::vector<png_byte> image(stride * static_cast<size_t>(size.height));
    std::vector<png_bytep> rows(static_cast<size_t>(size.height));
    for (int y = 0; y < size.height; ++y) {
        png_bytep packed = image.data() + stride * static_cast<size_t>(y);
        rows[static_cast<size_t>(y)] = packed;
        const std::vector<uint8_t> row = ScaledRow(frame, size, y);
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x]) packed[x / 8] = static_cast<png_byte>(packed[x / 8] | (0x80 >> (x % 8)));
        }
    }
    std::vector<uint8_t> out;
    return WritePng(size, rows.data(), out) ? out : std::vector<uint8_t>{};
}

std::string Base64(const uint8_t* bytes, size_t count) {
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        const uint32_t group = (uint32_t{bytes[i]} << 16) | (i + 1 < count ? uint32_t{bytes[i + 1]} << 8 : 0) |
                               (i + 2 < count ? uint32_t{bytes[i + 2]} : 0);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += i + 1 < count ? kDigits[(group >> 6) & 63] : '=';
        out += i + 2 < count ? kDigits[group & 63] : '=';
    }
    return out;
}

std::string WrapForTmux(std::string_view sequence) {
    std::string out = kEsc + "Ptmux;";
    for (char c : sequence) {
        if (c == '\033') out += '\033';  // tmux takes a doubled escape as one
        out += c;
    }
    return out + kStringTerminator;
}

std::string EncodeKitty(const GraphicsFrame& frame, PixelSize size, bool tmuxPassthrough) {
    const std::vector<uint8_t> png = EncodePng(frame, size);
    if (png.empty()) return {};
    const std::string payload = Base64(png.data(), png.size());
    std::string out;
    for (size_t start = 0; start < payload.size(); start += kKittyChunk) {
        const bool more = start + kKittyChunk < payload.size();
        // No cell count: the terminal would scale the picture to it.
        std::string keys = start == 0 ? "a=T,f=100,i=1,q=2,C=1," : "";
        keys += more ? "m=1" : "m=0";
        out += KittyEscape(keys, std::string_view(payload).substr(start, kKittyChunk), tmuxPassthrough);
    }
    return out;
}

std::string KittyDeleteImages(bool tmuxPassthrough) { return KittyEscape("a=d,d=I,i=1,q=2", "", tmuxPassthrough); }

std::string EncodeIterm(const GraphicsFrame& frame, PixelSize size, bool tmuxPassthrough) {
    const std::vector<uint8_t> png = EncodePng(frame, size);
    if (png.empty()) return {};
    std::string sequence = kEsc + "]1337;File=inline=1;size=" + std::to_string(png.size()) +
                           ";width=" + std::to_string(size.width) + "px;height=" + std::to_string(size.height) +
                           "px;preserveAspectRatio=0;doNotMoveCursor=1:" +
                           Base64(png.data(), png.size()) + "\a";
    return tmuxPassthrough ? WrapForTmux(sequence) : sequence;
}

char32_t BrailleCell(const GraphicsFrame& frame, int row, int column) {
    const uint8_t character = frame.text[static_cast<size_t>(row * 80 + column)];
    const int left = column * 8, top = row * 8;
    // Braille dot bits, by dot column (0, 1) and dot row (0 to 3).
    static const int kDotBit[2][4] = {{0x01, 0x02, 0x04, 0x40}, {0x08, 0x10, 0x20, 0x80}};
    int dots = 0;
    for (int dx = 0; dx < 2; ++dx) {
        for (int dy = 0; dy < 4; ++dy) {
            bool lit = false;
            for (int y = top + 2 * dy; y < top + 2 * dy + 2 && !lit; ++y) {
                for (int x = left + 4 * dx; x < left + 4 * dx + 4 && !lit; ++x) lit = frame.Lit(x, y);
            }
            if (lit) dots |= kDotBit[dx][dy];
        }
    }
    if (dots == 0) return U' ';
    // Text stays text; a character whose cell has since been cleared is gone.
    const bool blank = character == 0 || character == ' ' || character == 255;
    if (!blank) return Cp437ToUnicode(character);
    return U'\u2800' + static_cast<char32_t>(dots);
}

std::vector<std::string> EncodeBraille(const GraphicsFrame& frame) {
    std::vector<std::string> rows(25);
    for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) AppendUtf8(rows[static_cast<size_t>(r)], BrailleCell(frame, r, c));
    }
    return rows;
}

}  // namespace zb
