// The graphics screen on the real terminal, for the terminal's presentation: how it is
// shown is settled before curses starts, and while graphics mode is on the picture (or
// its braille text) stands where the text page would be.
#pragma once

namespace zb {

// Settles the way of showing graphics: the user's choice, else the terminal's answers to
// queries sent now (curses must not have started), else the environment.
void PrepareGraphics(bool utf8);
// Shows the graphics screen in place of the text page; sends the picture again only
// when it was drawn on, or after a resize.
void PresentGraphics();
// Takes the picture off the terminal (if it is there) and has curses repaint the whole
// page at its next refresh.
void HideGraphics();
// The terminal changed size: the picture must be sent again at its new size.
void GraphicsResized();
// Called when curses gives an Esc: when the start-up queries timed out and what follows
// the Esc is a late reply to them, the reply is consumed and true returned; otherwise
// everything read is given back to curses.
bool TakeLateReply();

}  // namespace zb
