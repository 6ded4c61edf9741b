#pragma once
// The renderer: walks one input once, carries out the control sequences it
// finds through the operations of the console it draws on, and writes the
// text between them through that console's standard-output channel. One
// Renderer lives for a whole run, so its counters and the cursor's saved
// position carry over from one input to the next.
#include <cstddef>
#include <cstdint>

#include "bytes/art_type.h"
#include "config/run_settings.h"
#include "console/console.h"
#include "render/console_cursor.h"
#include "render/csi_command.h"
#include "screen/attribute.h"
#include "text/buffer.h"

namespace tintrove {

// Titles are fixed fields of 256 characters, terminator included.
inline constexpr int kTitleTextSize = 256;

// Progress marker values of the scan: the top of every scan step, and just
// before a sequence is carried out.
inline constexpr std::int32_t kMarkerScanStep = 816;
inline constexpr std::int32_t kMarkerExecuteSequence = 972;

// What one input asks of the renderer beyond the run's settings: filled by
// the driver from the switches and the file's SAUCE record.
struct InputOptions {
  // iCE colours: the blink attribute (SGR 5) gives a bright background, as
  // DOS drew it in the video mode that art was made for.
  bool iceColours = false;
  // Which codes besides ANSI's the stream holds: PCBoard's @X colour codes
  // or Avatar/0's ^V codes.
  ArtType type = ArtType::Ansi;
};

class Renderer {
 public:
  // Draws on `console`: creates the text buffer, attaches the console, then
  // takes the cursor from the console's current position. The console and
  // the settings are used throughout and must outlive the Renderer.
  Renderer(Console& console, const RunSettings& settings);
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Renders `length` bytes of input; a NUL among them is a byte like any
  // other (the console shows it as a blank). Text runs may rewrite
  // substituted bytes of the input in place. Returns at the end, or early
  // when ESC is pressed at a single-step wait.
  void RenderInput(char* text, std::size_t length, const InputOptions& options);
  // The same for an input read in blocks: BeginInput once, then RenderBlock
  // for each block. A sequence or terminal string the block cuts off is
  // read on from the next block, whatever its length, keeping none of its
  // bytes. A text run the block cuts off, or ANSI music not yet told from a
  // command (at most a few kilobytes), may be held back: RenderBlock stops
  // in front of it, unless `last`, and returns how many bytes of the block
  // it took; the rest must lead the next block. A text run that starts the
  // block is taken all the same (in pieces, when it is longer than a
  // block). The screen is as if the input was rendered whole. InputEnded
  // tells when ESC at a single-step wait ended the input.
  void BeginInput(const InputOptions& options);
  std::size_t RenderBlock(char* text, std::size_t length, bool last);
  bool InputEnded() const { return inputEnded; }
  // The same for a NUL-terminated text, up to its NUL, with no options.
  void RenderInput(char* text);

  // Carries out one SGR command (final byte 'm') on the console, composing
  // from and updating currentAttribute. Kept out of line, as the cursor
  // commands are: the step of every sequence then carries neither one's
  // register saves.
  [[gnu::noinline]] void ExecuteSgr(const CsiCommand& command);
  // Carries out one cursor or erase command; unknown final bytes, 'm'
  // included, do nothing.
  [[gnu::noinline]] void ExecuteCursorCommand(const CsiCommand& command);
  // Collects the text from position up to the next ESC or the end, with
  // substitution, forced breaks and BEL dropped, writes it in one piece and
  // returns the position of that ESC or the end.
  char* WriteTextRun(char* position, char* end);

  std::int32_t instructionCount = 0;  // sequences parsed, over the whole run
  std::int32_t charCount = 0;         // text-run bytes counted, over the whole run
  Attribute currentAttribute;         // read from the console at every input
  // The SGR states that a colour alone does not change: intensity (SGR 1,
  // until 0 or 22) and blink (SGR 5, until 0 or 25). Read from
  // currentAttribute at every input.
  bool intensityOn = false;
  bool blinkOn = false;
  // The exact colours beyond the sixteen that the art asked for (38;5;n
  // and 38;2;r;g;b, 48 likewise), kept beside the nearest console colours
  // of currentAttribute; a console colour where there is none. While any
  // is in force (exactColoursInUse), every SGR takes the general reading,
  // which keeps them; art without them never does.
  Colour exactForeground;
  Colour exactBackground;
  bool exactColoursInUse = false;
  InputOptions inputOptions;
  // Declared in construction order: the console, the buffer, then the
  // console is attached, then the cursor reads the console's position.
  Console& console;
  Buffer buffer;
  ConsoleHandle consoleHandle;
  ConsoleCursor cursor;
  // The trace title; the driver formats the per-file title into it too.
  char titleText[kTitleTextSize] = {};

 private:
  // Where the scan stands between steps, and so between blocks: in text, or
  // inside something a block's end cut off.
  enum class ScanState : std::uint8_t {
    Text,
    Escape,           // after an ESC, before the byte that says what it starts
    ControlSequence,  // inside a CSI body, read by csiReader
    TerminalString,   // inside an OSC, DCS, SOS, PM or APC string
    StringEscape,     // inside such a string, just after an ESC
  };

  // Each returns where the scan goes on, or null when the input ends here.
  char* HandleEscape(char* escape, char* end);
  char* HandleIntroducer(char* introducer, char* end);
  // Inlined into HandleEscape: it is the step of every sequence.
  [[gnu::always_inline]] inline char* HandleControlSequence(char* body, char* end);
  // Reads on in a CSI body the block before cut off, or one that only the
  // general steps can read.
  char* ReadControlSequence(char* position, char* end);
  // ANSI music from its notes: after its SO, or null (marked cutOff when the
  // block ends before it can be told) when it is a command after all.
  char* HandleMusic(char* notes, char* end);
  // The steps after a sequence's final byte: listing, counting, trace,
  // translation, carrying out and the wait. `unlisted` is where the part
  // of the sequence not listed yet starts.
  char* FinishSequence(const CsiCommand& command, const char* unlisted, char* next);
  char* SkipTerminalString(char* contents, char* end);
  // Goes on with what the block before left open (scanState not Text).
  char* ResumeSequence(char* position, char* end);
  // At the input's end: a CSI body still open is carried out.
  void EndOpenSequence(char* end);
  // A text run: the usual one, up to an ESC within the block and written
  // as it is, right here; any other by HandleChangedText.
  char* HandleText(char* position, char* end);
  // A text run to be changed (substituted, wrapped, stripped, listed, a
  // bell dropped) or cut off by the block's end.
  [[gnu::noinline]] char* HandleChangedText(char* position, char* end);
  // The BBS streams' codes (bbs_codes.cpp): a text run of such a stream
  // ends at a code as well as at an ESC.
  bool StartsCode(char byte) const;
  char* FindCodeOrEscape(char* position, char* end) const;
  char* HandleTextOrCode(char* position, char* end);
  char* HandlePcBoardCode(char* code, char* end);
  char* HandleAvatarCode(char* code, char* end);
  char* DrawCodeByte(char* code);
  // An attribute byte as the codes give it: background in the high
  // nibble, its top bit blink (a bright background with iCE colours).
  void SetCodeAttribute(std::uint8_t byte);
  void SetPcBoardColours(int colours);
  void MoveToColumnOnRow(int column);
  void ClearAvatarScreen();
  void RepeatCharacter(char character, int count);
  void CarryOutAvatarCommand(unsigned char command, const char* arguments);
  void MoveWithinScreen(int column, int row);
  // Null, marked cutOff, for a sequence or text run that the block cuts
  // off when more follows (the next block brings the rest); null alone,
  // for the input's end, otherwise.
  char* CutOffOrEnd();
  // What RenderBlock returns when the step at `step` gave null.
  std::size_t StopAt(char* text, char* step, std::size_t length);
  void WritePlainByte(unsigned char byte);
  // A text run that needs no change: written straight from the input.
  char* WriteTextRunDirectly(char* position, std::size_t length);
  // Writes what the text buffer collected, in one piece.
  void WriteCollectedText();

  // Lists a sequence's bytes, as they come: `ends` with its final byte.
  void ListPiece(const char* piece, std::size_t length, bool ends);
  void TraceSequence(const CsiCommand& command);
  void TranslateSequence(const CsiCommand& command);
  void CarryOut(const CsiCommand& command);
  // The single-step key wait or the pace delay; false when ESC was pressed.
  bool WaitAfterSequence();

  const RunSettings& settings;
  // Read from the settings at the start of every input (see RenderInput).
  bool directText = false;
  // The forced line width of this input: the setting's, or 0 where the
  // canvas already wraps at it.
  std::int32_t wrapWidth = 0;
  bool quietSequences = false;
  bool inputEnded = false;
  // The block being rendered: its start, and whether more input follows.
  char* blockStart = nullptr;
  bool moreFollows = false;
  bool cutOff = false;
  // The sequence being carried out, reused from one to the next.
  CsiCommand sequence;
  ScanState scanState = ScanState::Text;
  CsiBodyReader csiReader;
  bool listingOpen = false;  // a streamed sequence's listing has begun
  // Whose codes besides ANSI's the input holds: PCBoard's, Avatar's or
  // none. "/NOANSI" shows them as text, as it shows ANSI's.
  ArtType codeSet = ArtType::Ansi;
  // Where the text run being written ends (a code, an ESC or the block's
  // end), found once for the run; only valid inside the current block.
  char* textStop = nullptr;
};

}  // namespace tintrove
