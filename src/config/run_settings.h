#pragma once
// Every option of a run, filled at start-up from the defaults, the
// configuration file and the command line, and only read afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace tintrove {

enum class Pace : std::int32_t { Full = 0, Tardy = 1, Slow = 2, VerySlow = 3 };

// What "/EXPORT" writes each input's whole picture as, instead of showing
// it; None shows the pictures.
enum class ExportFormat : std::int32_t { None = 0, Utf8, Html, Png };

// The console's limit of positional arguments, where the command line
// hands a pattern over as typed (see platform/conventions.h).
inline constexpr int kMaxPositionalArgs = 10;

struct RunSettings {
  std::int32_t processAnsi = 1;
  std::int32_t colour = 1;
  std::int32_t fixMode = 0;  // 0 none, 1 single-line table, 2 double-line table
  std::int32_t pauseAfter = 1;
  Pace pace = Pace::Full;
  std::int32_t slideshow = 0;
  // The slideshow's seconds a picture ("/DELAY", the Delay key).
  std::int32_t slideSeconds = 4;
  // Each input played as if it came through a modem of this many bits a
  // second ("/BAUD", the Baud key); 0 draws it at once.
  std::int32_t baud = 0;
  std::int32_t stepMode = 0;
  std::int32_t traceTitle = 0;
  std::int32_t wrapWidth = 0;
  std::int32_t listCodes = 0;
  std::int32_t plainText = 0;
  std::int32_t translateCodes = 0;
  std::int32_t stripCrLf = 0;
  std::int32_t crlfAfter = 0;
  std::int32_t noClear = 0;
  std::int32_t echoMode = 0;
  std::int32_t continuous = 0;
  std::int32_t verbose = 1;
  // The canvas art is drawn on: -1 chooses it per file (80 columns, or the
  // file's SAUCE width when wider and it fits), 0 uses the whole window,
  // N columns (at most the window's).
  std::int32_t canvasColumns = -1;
  // iCE colours for every file (SGR 5 gives a bright background); a file
  // whose SAUCE record asks for them gets them anyway.
  std::int32_t iceColours = 0;
  // The terminal's colour depth asked for ("/DEPTH", the Depth key): 0
  // for AUTO (the environment and the terminal database tell), else 16,
  // 256 or 24 (bits).
  std::int32_t colourDepth = 0;
  // On a terminal of direct colour, the sixteen console colours go out as
  // their VGA RGB colours ("/VGA", the Vga key).
  std::int32_t vgaColours = 0;
  // Print each file's SAUCE record instead of drawing it.
  std::int32_t infoMode = 0;
  // On a terminal, open the scroll view on each picture taller or wider
  // than the window instead of showing it scrolling by.
  std::int32_t scrollView = 0;
  // Export instead of showing: the format, where it goes ("/OUTPUT": a
  // file, a folder, "-" for standard output; empty: beside each input),
  // and the HTML page's web font ("/FONTURL") or the font file embedded in
  // it ("/EMBEDFONT").
  ExportFormat exportFormat = ExportFormat::None;
  std::string outputPath;
  std::string fontUrl;
  std::string embedFontPath;
  // The PNG export: a font file to draw with ("/FONT"; empty for the
  // built-in VGA 8x16), pixels a cell ("/DOTS": 8 or 9; 0 lets a SAUCE
  // record's letter spacing choose, else 8), and rows stretched as a CRT
  // did ("/ASPECT").
  std::string pngFontPath;
  std::int32_t dots = 0;
  std::int32_t aspect = 0;
  // The art type every input is read as ("/TYPE": ans, pcb, avt, bin, xb,
  // adf, idf or tnd); empty lets each file's signature, record and
  // extension tell.
  std::string artType;
  // The positional arguments in order (pointers into argv).
  std::vector<const char*> positionalArgs;
};

// Requests add up rather than replace: a request for a value other than
// none takes effect only while the field is none or holds a later value.
// So fix mode 1 beats 2, and tardy beats slow beats very slow.
inline void RequestFixMode(RunSettings& settings, std::int32_t mode) {
  if (mode != 1 && mode != 2) return;
  if (settings.fixMode == 0 || settings.fixMode > mode) settings.fixMode = mode;
}

inline void RequestPace(RunSettings& settings, Pace pace) {
  if (pace == Pace::Full) return;
  if (settings.pace == Pace::Full || settings.pace > pace) settings.pace = pace;
}

}  // namespace tintrove
