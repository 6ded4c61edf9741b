// The codes of the BBS streams besides ANSI's: PCBoard's "@" codes and
// Avatar/0's control codes, one named command per code. A code is a few
// bytes long at most; one that a block cuts off waits for the next block,
// as a text run does, so that the screen is the one the whole input gives.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "console/console.h"
#include "render/renderer.h"
#include "render/wrapping_count.h"
#include "screen/attribute.h"

namespace tintrove {
namespace {

constexpr char kEscape = 0x1B;
constexpr int kBlank = 0x20;
constexpr int kCurrentAttribute = -1;
// The attribute byte's blink bit: a bright background with iCE colours.
constexpr std::uint8_t kBlinkBit = 0x80;

// PCBoard: every code starts with '@'.
constexpr char kPcBoardCode = '@';
constexpr std::string_view kPcBoardClear = "@CLS@";
constexpr std::string_view kPcBoardColumn = "@POS:";
constexpr std::size_t kPcBoardColourLength = 4;  // @X and two hex digits
// "@POS:n@" takes a column of up to three digits: wider screens than 999
// columns were never a PCBoard's.
constexpr std::size_t kPcBoardColumnDigits = 3;

// Avatar/0 (FSC-0025): ^L clears, ^Y repeats, ^V starts a command.
constexpr char kAvatarClear = 0x0C;
constexpr char kAvatarRepeat = 0x19;
constexpr char kAvatarCommand = 0x16;
// The attribute Avatar terminals clear to: cyan on black (FSC-0025).
constexpr std::uint8_t kAvatarClearAttribute = 0x03;

// The ^V commands, by the byte after ^V.
enum AvatarCommand : unsigned char {
  kSetAttribute = 0x01,
  kBlinkOn = 0x02,
  kUp = 0x03,
  kDown = 0x04,
  kLeft = 0x05,
  kRight = 0x06,
  kClearToLineEnd = 0x07,
  kMoveTo = 0x08,
};

// How many bytes a ^V command takes, ^V included; 0 for a byte after ^V
// that names no command.
std::size_t AvatarCommandLength(unsigned char command) {
  if (command == kSetAttribute) return 3;
  if (command == kMoveTo) return 4;
  if (command >= kBlinkOn && command <= kClearToLineEnd) return 2;
  return 0;
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// Whether the bytes at `code` read as a code, cannot, or might once more
// bytes come.
enum class Reading { Code, NoCode, NeedMore };

Reading MatchFixed(const char* code, const char* end, std::string_view text) {
  const std::size_t available = static_cast<std::size_t>(end - code);
  const std::size_t compared = std::min(available, text.size());
  if (std::string_view(code, compared) != text.substr(0, compared)) return Reading::NoCode;
  return compared == text.size() ? Reading::Code : Reading::NeedMore;
}

// A PCBoard code read: what it does and how many bytes it took.
struct PcBoardCode {
  enum class Kind { Colour, Clear, Column } kind = Kind::Colour;
  int value = 0;
  std::size_t length = 0;
};

Reading ReadColourCode(const char* code, const char* end, PcBoardCode& read) {
  const std::size_t available = static_cast<std::size_t>(end - code);
  for (std::size_t index = 2; index < kPcBoardColourLength; ++index) {
    if (index >= available) return Reading::NeedMore;
    if (HexValue(code[index]) < 0) return Reading::NoCode;
  }
  read = {PcBoardCode::Kind::Colour, HexValue(code[2]) * 16 + HexValue(code[3]),
          kPcBoardColourLength};
  return Reading::Code;
}

Reading ReadColumnCode(const char* code, const char* end, PcBoardCode& read) {
  const Reading prefix = MatchFixed(code, end, kPcBoardColumn);
  if (prefix != Reading::Code) return prefix;
  const char* digit = code + kPcBoardColumn.size();
  int column = 0;
  for (std::size_t count = 0; digit < end && *digit >= '0' && *digit <= '9'; ++digit, ++count) {
    if (count == kPcBoardColumnDigits) return Reading::NoCode;
    column = column * 10 + (*digit - '0');
  }
  if (digit == end) return Reading::NeedMore;
  if (digit == code + kPcBoardColumn.size() || *digit != kPcBoardCode) return Reading::NoCode;
  read = {PcBoardCode::Kind::Column, column, static_cast<std::size_t>(digit + 1 - code)};
  return Reading::Code;
}

Reading ReadPcBoardCode(const char* code, const char* end, PcBoardCode& read) {
  if (end - code < 2) return Reading::NeedMore;
  switch (code[1]) {
    case 'X':
      return ReadColourCode(code, end, read);
    case 'C': {
      const Reading clear = MatchFixed(code, end, kPcBoardClear);
      if (clear == Reading::Code) read = {PcBoardCode::Kind::Clear, 0, kPcBoardClear.size()};
      return clear;
    }
    case 'P':
      return ReadColumnCode(code, end, read);
    default:
      return Reading::NoCode;
  }
}

}  // namespace

bool Renderer::StartsCode(char byte) const {
  if (codeSet == ArtType::PcBoard) return byte == kPcBoardCode;
  return codeSet == ArtType::Avatar &&
         (byte == kAvatarCommand || byte == kAvatarRepeat || byte == kAvatarClear);
}

char* Renderer::FindCodeOrEscape(char* position, char* end) const {
  // Looked for once per text run (see HandleTextOrCode), so the scan of a
  // picture stays linear.
  return std::find_if(position, end,
                      [this](char byte) { return byte == kEscape || StartsCode(byte); });
}

char* Renderer::HandleTextOrCode(char* position, char* end) {
  if (codeSet == ArtType::Ansi) return HandleText(position, end);
  if (StartsCode(*position)) {
    return codeSet == ArtType::PcBoard ? HandlePcBoardCode(position, end)
                                       : HandleAvatarCode(position, end);
  }
  // A run that ends at a code is whole: only a run up to the block's end
  // may wait for the rest. Where the run ends is kept while its pieces are
  // written (a listing writes it a byte at a time).
  if (textStop <= position || textStop > end) textStop = FindCodeOrEscape(position, end);
  if (textStop == end || *textStop == kEscape) return HandleText(position, end);
  const bool more = moreFollows;
  moreFollows = false;
  char* const next = HandleText(position, textStop);
  moreFollows = more;
  return next;
}

void Renderer::SetCodeAttribute(std::uint8_t byte) {
  // Without iCE colours the blink bit shows nothing, as SGR 5 shows nothing.
  if (!inputOptions.iceColours) byte &= static_cast<std::uint8_t>(~kBlinkBit);
  currentAttribute = Attribute::FromWord(byte);
  intensityOn = currentAttribute.BrightForeground();
  blinkOn = inputOptions.iceColours && currentAttribute.BrightBackground();
  if (settings.colour) console.SetTextAttribute(currentAttribute.Word());
  // A whole attribute ends any exact colours.
  if (exactColoursInUse) {
    exactForeground = exactBackground = Colour();
    exactColoursInUse = false;
    console.SetExactColours({});
  }
}

char* Renderer::DrawCodeByte(char* code) {
  // A byte that starts no code after all is drawn as the text it is.
  return WriteTextRunDirectly(code, 1);
}

char* Renderer::HandlePcBoardCode(char* code, char* end) {
  PcBoardCode read;
  switch (ReadPcBoardCode(code, end, read)) {
    case Reading::NeedMore:
      if (moreFollows) return CutOffOrEnd();
      return DrawCodeByte(code);
    case Reading::NoCode:
      return DrawCodeByte(code);
    case Reading::Code:
      break;
  }
  IncrementWrapping(instructionCount);
  switch (read.kind) {
    case PcBoardCode::Kind::Colour:
      SetPcBoardColours(read.value);
      break;
    case PcBoardCode::Kind::Clear:
      console.ClearScreen(kBlank, kCurrentAttribute);
      break;
    case PcBoardCode::Kind::Column:
      MoveToColumnOnRow(read.value);
      break;
  }
  return code + read.length;
}

void Renderer::SetPcBoardColours(int colours) {
  // "@Xbf": background digit, then foreground; the same bits as an
  // attribute byte, a background of 8-F being the blink bit.
  SetCodeAttribute(static_cast<std::uint8_t>(colours));
}

void Renderer::MoveToColumnOnRow(int column) {
  if (column < 1 || column > console.GetWindowWidth()) return;
  cursor.MoveTo(column, console.GetCursorRow());
}

char* Renderer::HandleAvatarCode(char* code, char* end) {
  const std::size_t available = static_cast<std::size_t>(end - code);
  std::size_t length = 1;
  if (*code == kAvatarRepeat) length = 3;
  if (*code == kAvatarCommand) {
    if (available < 2)
      length = 2;
    else if ((length = AvatarCommandLength(static_cast<unsigned char>(code[1]))) == 0) {
      return DrawCodeByte(code);
    }
  }
  if (available < length) {
    // Cut off: the next block brings the rest; at the input's end the
    // unfinished code shows nothing.
    if (moreFollows) return CutOffOrEnd();
    return end;
  }
  IncrementWrapping(instructionCount);
  if (*code == kAvatarClear) {
    ClearAvatarScreen();
  } else if (*code == kAvatarRepeat) {
    RepeatCharacter(code[1], static_cast<unsigned char>(code[2]));
  } else {
    CarryOutAvatarCommand(static_cast<unsigned char>(code[1]), code + 2);
  }
  return code + length;
}

void Renderer::ClearAvatarScreen() {
  // The console's clear puts its attribute back afterwards: the cyan is
  // set again for what follows.
  console.ClearScreen(kBlank, settings.colour ? kAvatarClearAttribute : kCurrentAttribute);
  SetCodeAttribute(kAvatarClearAttribute);
}

void Renderer::RepeatCharacter(char character, int count) {
  if (count <= 0) return;
  char repeated[256];
  std::fill_n(repeated, count, character);
  WriteTextRunDirectly(repeated, static_cast<std::size_t>(count));
}

void Renderer::CarryOutAvatarCommand(unsigned char command, const char* arguments) {
  const int column = console.GetCursorColumn();
  const int row = console.GetCursorRow();
  switch (command) {
    case kSetAttribute:
      SetCodeAttribute(static_cast<std::uint8_t>(arguments[0]));
      break;
    case kBlinkOn:
      SetCodeAttribute(static_cast<std::uint8_t>(currentAttribute.Word() | kBlinkBit));
      break;
    case kUp:
      MoveWithinScreen(column, row - 1);
      break;
    case kDown:
      MoveWithinScreen(column, row + 1);
      break;
    case kLeft:
      MoveWithinScreen(column - 1, row);
      break;
    case kRight:
      MoveWithinScreen(column + 1, row);
      break;
    case kClearToLineEnd:
      console.EraseToLineEnd();
      break;
    case kMoveTo:
      MoveWithinScreen(static_cast<unsigned char>(arguments[1]),
                       static_cast<unsigned char>(arguments[0]));
      break;
    default:
      break;
  }
}

void Renderer::MoveWithinScreen(int column, int row) {
  // A move off the screen is refused: the cursor stays where it is.
  if (column < 1 || row < 1 || column > console.GetWindowWidth() ||
      row > console.GetWindowHeight()) {
    return;
  }
  cursor.MoveTo(column, row);
}

}  // namespace tintrove
