#pragma once
// The fixed sequences the program sends to a terminal besides painting:
// each named by what it does. The painter's own (cursor moves, colours,
// erase, title) are made where they are painted.
namespace tintrove::vt {

// Sets the stage the painter's positions rely on, whatever an earlier
// program left: scroll margins over the whole screen (a progress bar
// leaves a region), origin mode off, insert mode off. Resetting the
// margins or the origin mode homes the cursor, and echo text and /NOCLS
// draw where the cursor was, so it is saved first (ESC 7) and put back
// after (ESC 8).
inline constexpr char kCleanStage[] =
    "\x1b"
    "7"
    "\x1b[?6l"
    "\x1b[r"
    "\x1b[4l"
    "\x1b"
    "8";
// Saves the terminal's own title on its title stack.
inline constexpr char kPushTitle[] = "\x1b[22;0t";
// Colours back to the terminal's own, cursor visible, the user's title
// back. CAN first: a signal can cut a write of ours in the middle of an
// escape sequence, a title string or a UTF-8 character, and CAN ends it so
// that the terminal takes what follows as meant.
inline constexpr char kLeaveSequence[] = "\x18\x1b[0m\x1b[?25h\x1b[23;0t";
// The same before a suspend, keeping the title ours.
inline constexpr char kSuspendSequence[] = "\x18\x1b[0m\x1b[?25h";
// The scroll view's stage: the alternate screen (the shell's screen and
// cursor are kept aside meanwhile), the cursor hidden, autowrap off (a row
// painted to the last column must not scroll), and the mouse's button and
// wheel reports on, in the SGR form.
#define TINTROVE_ENTER_SCROLL_VIEW "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h"
// The way out of it: mouse reports off, full-screen margins, autowrap on,
// back to the main screen, cursor shown.
#define TINTROVE_LEAVE_SCROLL_VIEW "\x1b[?1006l\x1b[?1000l\x1b[r\x1b[?7h\x1b[?1049l\x1b[?25h"
inline constexpr char kEnterScrollView[] = TINTROVE_ENTER_SCROLL_VIEW;
inline constexpr char kLeaveScrollView[] = TINTROVE_LEAVE_SCROLL_VIEW;
// The way-out and suspend sequences while the view is open: the view's
// way out first, then the usual ones.
inline constexpr char kLeaveSequenceInView[] =
    "\x18" TINTROVE_LEAVE_SCROLL_VIEW "\x1b[0m\x1b[23;0t";
inline constexpr char kSuspendSequenceInView[] = "\x18" TINTROVE_LEAVE_SCROLL_VIEW "\x1b[0m";
// Before the Ctrl+Break message while the view is open: out of the view
// first, then light grey on black (see kBreakResetColour).
inline constexpr char kBreakResetColourInView[] = "\x18" TINTROVE_LEAVE_SCROLL_VIEW "\x1b[0;37;40m";
#undef TINTROVE_ENTER_SCROLL_VIEW
#undef TINTROVE_LEAVE_SCROLL_VIEW
// Light grey on black before the Ctrl+Break message, CAN first as above.
inline constexpr char kBreakResetColour[] = "\x18\x1b[0;37;40m";
// The terminal's own default colours.
inline constexpr char kDefaultColours[] = "\x1b[0m";
// Erases the whole screen in the colours in force.
inline constexpr char kEraseScreen[] = "\x1b[2J";

}  // namespace tintrove::vt
