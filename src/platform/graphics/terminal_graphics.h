// The graphics screen on the real terminal, for the terminal's presentation: the
// terminal is asked about graphics at the start without waiting, how it is shown is
// settled when the first graph needs it, and while graphics mode is on the picture (or
// its braille text) stands where the text page would be.
#pragma once

namespace zb {

// Sends the terminal the graphics queries, where their answers can matter, and returns at
// once; curses has the terminal, echo off. The replies are read as they come in.
void AskAboutGraphics(bool utf8);
// Shows the graphics screen in place of the text page; sends the picture again only
// when it was drawn on, or after a resize.
void PresentGraphics();
// Takes the picture off the terminal (if it is there) and has curses repaint the whole
// page at its next refresh.
void HideGraphics();
// The presentation as before the first graph: no --graphics choice, nothing asked of
// the terminal, nothing shown (a new headless run).
void ResetGraphicsPresentation();
// The terminal changed size: the picture must be sent again at its new size.
void GraphicsResized();
// Called when curses gives an Esc: when what follows the Esc is a reply to the queries
// (until the last reply, or for a few seconds), the reply is taken in and true
// returned; otherwise everything read is given back to curses.
bool TakeLateReply();
// The cursor shape (DECSCUSR 1-6) the terminal had when the program started, as it
// answered; 0 when it has not told.
int CursorStyleAtStart();

}  // namespace zb
