#include "config/config_menu.h"

#include <string>
#include <string_view>

#include "dates/system_date.h"
#include "graf/graf.h"
#include "menus/menu.h"
#include "platform/terminal/keys.h"
#include "platform/platform.h"
#include "print/printer_config.h"
#include "filing/screen_answers.h"
#include "store/registry.h"
#include "util/config.h"
#include "util/format.h"
#include "util/prompts.h"
#include "util/screen.h"
#include "util/text.h"
#include "util/colours.h"

namespace zb {

ConfigurationMenuState configurationMenu;

namespace {

// The configuration menu comes back on EXIT after a dialogue that is done with.
void HighlightExit() { HighlightNextOn(Menu::Configure, Action::Exit); }

ConfigurationSnapshot CurrentSettings() {
    return {configuration.alertChirp, configuration.firstDisplay, configuration.screenGraphics,
            configuration.fieldBackground, configuration.cursorStartLine};
}

void TakeSnapshot() {
    configurationMenu.snapshot = CurrentSettings();
    configurationMenu.revisionsPending = false;
    configurationMenu.settingsByteChanged = false;
    configurationMenu.displayByteChanged = false;
}

void SetFieldBackground(int background) {
    configuration.fieldBackground = background;
    ApplyDisplayMode();
}

void PutSnapshotBack() {
    const ConfigurationSnapshot& s = configurationMenu.snapshot;
    configuration.alertChirp = s.alertChirp;
    configuration.firstDisplay = s.firstDisplay;
    configuration.screenGraphics = s.screenGraphics;
    configuration.cursorStartLine = s.cursorStartLine;
    SetFieldBackground(s.fieldBackground);
}

// Marks the revision when a dialog ends with its setting off the snapshot.
void NoteSettingsByte(bool differs) {
    if (!differs) return;
    configurationMenu.revisionsPending = true;
    configurationMenu.settingsByteChanged = true;
}

void NoteDisplayByte(bool differs) {
    if (!differs) return;
    configurationMenu.revisionsPending = true;
    configurationMenu.displayByteChanged = true;
}

char KeyLetter(const Key& pressed) { return UpperCase(pressed.text)[0]; }

void WriteTitle(int column, std::string_view title) {
    UseColours(Role::TitleBar);
    WriteAt(3, column, title);
    UseColours(Role::Text);
}

void ChirpDialog() {
    ShowTitleLine();
    UseColours(Role::Message);
    WriteAt(11, 21, "Do you want the alert-chirp on? (Y/N) ");
    configuration.alertChirp = AskYesNo();
    NoteSettingsByte(configuration.alertChirp != configurationMenu.snapshot.alertChirp);
}

void FirstDisplayDialog() {
    ShowTitleLine();
    UseColours(Role::Text);
    DrawFrame(8, 6, 15, 73);
    WriteAt(10, 8, "When starting this program, you can go directly to the MAIN MENU");
    WriteAt(11, 8, "thus by-passing the CURRENT PROGRAM PARAMETERS display. Also, if");
    WriteAt(12, 8, "you go directly to the MAIN MENU, you will avoid waiting for the");
    WriteAt(13, 8, "help facility to expand into memory.");
    UseColours(Role::Prompt);
    WriteAt(17, 6, "Do you want to BY-PASS the current program parameters display? (Y/N) ");
    configuration.firstDisplay = !AskYesNo();
    NoteSettingsByte(configuration.firstDisplay != configurationMenu.snapshot.firstDisplay);
}

void GraphicsDialog() {
    ShowTitleLine();
    WriteTitle(25, " SCREEN GRAPHICS CONFIGURATION ");
    DrawFrame(4, 3, 12, 78);
    WriteAt(5, 6, "This program can display graphic representations of a budget if this");
    WriteAt(6, 6, "computer is equipped for CGA, EGA or VGA graphics or if it has an AT&T");
    WriteAt(7, 6, "6300-series Display Controller (either monochrome or color).");
    // A terminal that cannot show graphics says so again at every test; once a visit is
    // enough, and every later key is the dialog's own.
    bool tested = false;
    for (;;) {
        const bool enabled = configuration.screenGraphics;
        UseColours(Role::Message);
        WriteAt(9, 26, enabled ? "Screen graphics is enabled. " : "Screen graphics is disabled.");
        WriteAt(11, 22, enabled ? "Press <D> TO DISABLE SCREEN GRAPHICS." : "Press <E> TO ENABLE SCREEN GRAPHICS. ");
        if (enabled && !tested) {
            GraphicsTest("continue.");
            tested = true;
        }
        UseColours(Role::Emphasis);
        WriteAt(12, 38, " or ");
        UseColours(Role::Prompt);
        WriteAt(13, 16, "Press <A> TO ACCEPT the current configuration.");
        const Key pressed = WaitKey();
        if (!pressed.Ordinary()) {
            Chirp();
        } else if (pressed.IsOrdinary(key::kEsc)) {
            configuration.screenGraphics = configurationMenu.snapshot.screenGraphics;
            break;
        } else if (KeyLetter(pressed) == 'A') {
            break;
        } else if (KeyLetter(pressed) == 'D') {
            configuration.screenGraphics = false;
        } else if (KeyLetter(pressed) == 'E') {
            configuration.screenGraphics = true;
        } else {
            Chirp();
        }
    }
    NoteSettingsByte(configuration.screenGraphics != configurationMenu.snapshot.screenGraphics);
}

// Twelve characters from column 34: "xxx", then a brighter "x" and eight blanks, in the
// colours every input field will have; the cursor sits on the fourth x.
void DrawSampleField(int row) {
    UseColours(Role::Field);
    WriteAt(row, 34, "xxx");
    UseColours(Role::FieldCursor);
    WriteText("x" + std::string(8, ' '), false);
    UseColours(Role::Text);
    WriteAt(row + 1, 10, Cp437("Position of character 1─┘          └─and of character 12."));
}

void DrawColourScreen() {
    ShowTitleLine();
    WriteTitle(30, " COLOR CONFIGURATION ");
    DrawFrame(4, 5, 17, 75);
    WriteAt(5, 7, "This program is configured to present interactive fields in color.");
    WriteAt(6, 7, "The maximum length of each field is defined by the span of the");
    WriteAt(7, 7, "background color.  A twelve-character sample field follows:-");
    DrawSampleField(8);
    WriteAt(10, 7, "You should see four blue x's.  The fourth will be lighter in color");
    WriteAt(11, 7, "and may or may not have a blinking cursor over, on or under it.");
    WriteAt(12, 7, "The colored background should be twelve characters long.");
    UseColours(Role::Prompt);
    WriteAt(14, 9, "PRESS <R> TO RECONFIGURE THIS PROGRAM FOR A MONOCHROME DISPLAY.");
    UseColours(Role::Emphasis);
    WriteAt(15, 39, "or");
    UseColours(Role::Field);
    WriteAt(16, 16, " PRESS <B> TO SET A DIFFERENT BACKGROUND COLOR.");
    UseColours(Role::Text);
    WriteText(FormatText(" (color #)", {static_cast<double>(configuration.fieldBackground)}), false);
    UseColours(Role::Emphasis);
    WriteAt(17, 38, " or ");
    UseColours(Role::Message);
    WriteAt(18, 21, "Press <A> to accept this configuration.");
    ShowCursorAt(8, 37);
}

void DrawMonochromeScreen() {
    ShowTitleLine();
    WriteTitle(27, " MONOCHROME CONFIGURATION ");
    DrawFrame(4, 3, 16, 78);
    WriteAt(5, 5, "This program is configured to present interactive fields as underlined");
    WriteAt(6, 5, "areas.  The maximum length of each field is defined by the span of the");
    WriteAt(7, 5, "underlining.  A twelve-character field follows (the entire field may");
    WriteAt(8, 5, "not be visible on a color monitor):-");
    DrawSampleField(9);
    WriteAt(11, 5, "You should see four underlined x's followed by eight underlined spaces.");
    WriteAt(12, 5, "The fourth x is intensified and may or may not have a blinking cursor");
    WriteAt(13, 5, "over, on or under it.");
    UseColours(Role::Emphasis);
    WriteAt(15, 9, "PRESS <R> TO RECONFIGURE THIS PROGRAM FOR A COLOR DISPLAY.");
    WriteAt(16, 38, " or ");
    UseColours(Role::Message);
    WriteAt(17, 21, "Press <A> to accept this configuration.");
    ShowCursorAt(9, 37);
}

// The field background R brings from the monochrome look: 2, or under NO_COLOR (where
// the look in memory is monochrome whatever is stored) the stored colour, so that a
// save changes nothing the user did not change.
int BackgroundForColourLook() {
    const int stored = (registry.header[kDisplayByteOffset] >> 4) & 7;
    return platform.noColour && stored != 0 ? stored : 2;
}

void ColourDialog() {
    for (;;) {
        if (ColourDisplay()) {
            DrawColourScreen();
        } else {
            DrawMonochromeScreen();
        }
        const Key pressed = WaitKey();
        HideCursor();
        if (!pressed.Ordinary()) {
            Chirp();
        } else if (pressed.IsOrdinary(key::kEsc)) {
            SetFieldBackground(configurationMenu.snapshot.fieldBackground);
            break;
        } else if (KeyLetter(pressed) == 'A') {
            break;
        } else if (KeyLetter(pressed) == 'B') {
            if (ColourDisplay()) SetFieldBackground(NextFieldBackground(configuration.fieldBackground));
        } else if (KeyLetter(pressed) == 'R') {
            SetFieldBackground(ColourDisplay() ? 0 : BackgroundForColourLook());
        } else {
            Chirp();
        }
    }
    NoteDisplayByte(configuration.fieldBackground != configurationMenu.snapshot.fieldBackground);
}

// Draws the cursor screen; returns the sample row.
int DrawCursorScreen() {
    ShowTitleLine();
    WriteTitle(29, " CURSOR CONFIGURATION ");
    const char* kFirstLine = "There is supposed to be a blinking cursor somewhere above, on or below the";
    const char* kPositions = "The cursor is assigned sixteen possible positions, 0 thru 15.  Its current";
    int sampleRow = 15;
    if (ColourDisplay()) {
        DrawFrame(4, 2, 17, 80);
        WriteAt(5, 4, kFirstLine);
        WriteAt(6, 4, "concatenation character, |, near the bottom of this box.");
        WriteAt(7, 4, kPositions);
        WriteAt(8, 4, "position is displayed below.");
        UseColours(Role::Prompt);
        WriteAt(10, 4, "Use the <+> and <-> keys to position the cursor so that it lies immediately");
        WriteAt(11, 4, "under the | character.  Position 5, 6, 7 or 11 is best in most cases.");
        UseColours(Role::Text);
        WriteAt(13, 4, "The cursor can disappear; just keep on marching.");
    } else {
        sampleRow = 18;
        DrawFrame(4, 2, 20, 80);
        WriteAt(5, 4, kFirstLine);
        WriteAt(6, 4, "underlined concatenation character, |, near the bottom of this box.");
        WriteAt(7, 4, kPositions);
        WriteAt(8, 4, "position is displayed below.");
        UseColours(Role::Emphasis);
        WriteAt(10, 4, "Use the <+> and <-> keys to position the cursor so that it lies between");
        WriteAt(11, 4, "the | character and its underlining.  Position 5, 6, 7 or 11 is best in");
        WriteAt(12, 4, "most cases.");
        UseColours(Role::Text);
        WriteAt(14, 4, "If the blinking cursor cannot be positioned between the  |  character and");
        WriteAt(15, 4, "its underlining, then just move it out of sight.  You will still be able");
        WriteAt(16, 4, "to tell where the cursor is because its location is highlighted.");
    }
    HideCursor();
    UseColours(Role::Message);
    WriteAt(sampleRow + 1, 22, Cp437("└── Blinking cursor is in position ") +
                                   std::to_string(configuration.cursorStartLine) + ".");
    WriteAt(sampleRow + 3, 16, "Press <A> TO ACCEPT the current cursor position");
    UseColours(Role::Field);
    WriteAt(sampleRow, 21, "   ");
    UseColours(Role::FieldCursor);
    WriteAt(sampleRow, 22, "|");
    ShowCursorAt(sampleRow, 22);
    return sampleRow;
}

void CursorDialog() {
    bool redraw = true;
    for (;;) {
        if (redraw) DrawCursorScreen();
        redraw = false;
        const Key pressed = WaitKey();
        const char letter = pressed.Ordinary() ? KeyLetter(pressed) : '\0';
        if (letter == '+' || letter == '-') {
            configuration.cursorStartLine = (configuration.cursorStartLine + (letter == '+' ? 1 : 15)) % 16;
            redraw = true;
        } else if (letter == 'A') {
            break;
        } else if (pressed.IsOrdinary(key::kEsc)) {
            Chirp();
            configuration.cursorStartLine = configurationMenu.snapshot.cursorStartLine;
            break;
        } else {
            Chirp();
        }
    }
    HideCursor();
    NoteSettingsByte(configuration.cursorStartLine != configurationMenu.snapshot.cursorStartLine);
}

void PrinterDialog() {
    ShowTitleLine();
    const int result = EditPrinterParameters(PrinterConfigCaller::ProgramConfiguration);
    if (result >= 16) {
        registry.pendingPrinterValue = result;
        StoreRegistrySettings(false, true, OnScreen());
    }
    HighlightExit();
}

void SaveRevisions() {
    if (configurationMenu.revisionsPending) {
        StoreRegistrySettings(configurationMenu.settingsByteChanged, configurationMenu.displayByteChanged, OnScreen());
        TakeSnapshot();
    }
    HighlightExit();
}

void RunAction(Action action) {
    switch (action) {
        case Action::SetSystemDate:
            CheckSystemDate(true);
            HighlightExit();
            break;
        case Action::AlertChirp: ChirpDialog(); break;
        case Action::FirstDisplay: FirstDisplayDialog(); break;
        case Action::ScreenGraphics: GraphicsDialog(); break;
        case Action::ColourLook: ColourDialog(); break;
        case Action::CursorPosition: CursorDialog(); break;
        case Action::PrinterParameters: PrinterDialog(); break;
        case Action::SaveRevisions: SaveRevisions(); break;
        default: break;
    }
}

// On leaving with revisions pending: Y stores them (asking again after Retry), N
// puts the snapshot back.
void AskToSaveOnLeaving() {
    while (configurationMenu.revisionsPending) {
        ShowTitleLine();
        UseColours(Role::Prompt);
        Chirp();
        WriteAt(13, 30, "Save revisions? (Y/N) ");
        if (!AskYesNo()) {
            PutSnapshotBack();
            return;
        }
        if (WriteRegistrySettings(configurationMenu.settingsByteChanged, configurationMenu.displayByteChanged,
                                  OnScreen())) {
            return;
        }
    }
}

}  // namespace

int NextFieldBackground(int background) {
    static constexpr std::string_view kCycle = "0725634";
    const size_t at = kCycle.find(static_cast<char>('0' + background));
    return background >= 0 && background <= 9 && at != std::string_view::npos ? static_cast<int>(at) + 1 : 0;
}

void ConfigurationMenu() {
    ScreenStack(Stack::Put);
    StartNextMenuOnFirstItem();
    TakeSnapshot();
    for (;;) {
        ShowTitleLine();
        const MenuChoice choice = RunMenu(Menu::Configure);
        if (choice.Escaped() || choice.action == Action::Exit) break;
        RunAction(choice.action);
        if (configurationMenu.revisionsPending) HighlightNextOn(Menu::Configure, Action::SaveRevisions);
    }
    AskToSaveOnLeaving();
    ScreenStack(Stack::Get);
}

}  // namespace zb
