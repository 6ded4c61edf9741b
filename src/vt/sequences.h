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
// Light grey on black before the Ctrl+Break message, CAN first as above.
inline constexpr char kBreakResetColour[] = "\x18\x1b[0;37;40m";
// The terminal's own default colours.
inline constexpr char kDefaultColours[] = "\x1b[0m";
// Erases the whole screen in the colours in force.
inline constexpr char kEraseScreen[] = "\x1b[2J";

}  // namespace tintrove::vt
