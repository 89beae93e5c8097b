// The text page and the cursor, common to both modes: writes never scroll, and the
// terminal presentation (terminal.cpp) shows the page only when it is flushed.
#include "platform/platform.h"

#include <algorithm>

#include "platform/graphics/graphics.h"
#include "platform/graphics/graphics_frame.h"
#include "platform/graphics/terminal_graphics.h"
#include "platform/printer/pdf_renderer.h"
#include "platform/printer/print_target.h"
#include "platform/system/files.h"
#include "platform/system/signals.h"
#include "platform/terminal/terminal.h"

namespace zb {

PlatformState platform;

namespace {

int CellOffset(int row, int column) { return ((row - 1) * kScreenColumns + (column - 1)) * 2; }

}  // namespace

// The one reset list of the platform: every record of its own is put back here, or says
// beside it why it is kept across runs (tests/support/check_module_records.py checks).
void StartHeadless() {
    StopTerminal();
    ResetTerminalRecord();
    ResetGraphicsPresentation();
    platform = PlatformState{};
    graphicsFrame = GraphicsFrame{};
    graphicsDevice = GraphicsDevice{};
    ResetPrintTargets();
    ResetPdfRendererCheck();
    ResetFileRecords();
    ForgetEndingSignal();
    platform.mode = PlatformMode::Headless;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        platform.page[static_cast<size_t>(i) * 2] = ' ';
        platform.page[static_cast<size_t>(i) * 2 + 1] = 0x07;
    }
    SeedRandom(1.0);
}

void SetCursor(int row, int column, int visible, int startLine) {
    if (row >= 1) platform.row = std::min(row, kScreenRows);
    if (column >= 1) platform.column = std::min(column, kScreenColumns);
    if (visible >= 0) platform.cursorVisible = visible != 0;
    if (startLine >= 0) platform.cursorStartLine = std::min(startLine, 15);
}

void SetColours(int foreground, int background, int border) {
    platform.foreground = foreground & 31;
    platform.background = background & 7;
    if (border >= 0) platform.border = border;
}

uint8_t CurrentAttribute() {
    int fg = platform.foreground & 15;
    int blink = (platform.foreground & 16) ? 0x80 : 0;
    return static_cast<uint8_t>(fg | (platform.background << 4) | blink);
}

void ClearScreen() {
    if (InGraphicsMode()) {  // the graphics screen is cleared; the text page waits unchanged
        ClearGraphics();
        platform.row = 1;
        platform.column = 1;
        return;
    }
    uint8_t attribute = static_cast<uint8_t>(platform.background << 4 | (platform.foreground & 15));
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
        platform.page[static_cast<size_t>(i) * 2] = ' ';
        platform.page[static_cast<size_t>(i) * 2 + 1] = attribute;
    }
    platform.row = 1;
    platform.column = 1;
}

void PutCell(int row, int column, uint8_t character, uint8_t attribute) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return;
    int offset = CellOffset(row, column);
    platform.page[static_cast<size_t>(offset)] = character;
    platform.page[static_cast<size_t>(offset) + 1] = attribute;
}

// Writes advance the cursor and wrap at column 80 to the next row; the page never
// scrolls, so on the last row the write position stays on row 25. In graphics mode the
// characters are drawn on the graphics screen instead of the text page.
void WriteText(std::string_view text, bool endLine) {
    uint8_t attribute = CurrentAttribute();
    const bool graphics = InGraphicsMode();
    const bool onPage = !graphics && platform.row >= 1 && platform.row <= kScreenRows && platform.column >= 1;
    if (onPage && platform.column + static_cast<int>(text.size()) <= kScreenColumns + 1) {
        // The whole text fits on the cursor's row: no wrap to look out for.
        uint8_t* cell = platform.page.data() + CellOffset(platform.row, platform.column);
        for (char c : text) {
            *cell++ = static_cast<uint8_t>(c);
            *cell++ = attribute;
        }
        platform.column += static_cast<int>(text.size());
        text = {};
    }
    for (char c : text) {
        if (platform.column > kScreenColumns) {
            platform.column = 1;
            if (platform.row < kScreenRows) ++platform.row;
        }
        if (graphics) {
            DrawGlyphCell(platform.row, platform.column, static_cast<uint8_t>(c));
        } else {
            PutCell(platform.row, platform.column, static_cast<uint8_t>(c), attribute);
        }
        ++platform.column;
    }
    if (endLine) {
        platform.column = 1;
        if (platform.row < kScreenRows) ++platform.row;
    } else if (platform.column > kScreenColumns) {
        platform.column = kScreenColumns;
    }
}

void TabTo(int column) {
    if (column >= 1 && column <= kScreenColumns) platform.column = column;
}

int CursorRow() { return platform.row; }
int CursorColumn() { return platform.column; }

int ScreenCharAt(int row, int column, CellPart what) {
    if (row < 1 || row > kScreenRows || column < 1 || column > kScreenColumns) return 0;
    int offset = CellOffset(row, column) + (what == CellPart::Attribute ? 1 : 0);
    return platform.page[static_cast<size_t>(offset)];
}

void FlushScreen() {
    if (!IsHeadless()) TerminalPresent();
}

}  // namespace zb
