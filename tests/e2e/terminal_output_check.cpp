#include "e2e/terminal_output_check.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

namespace tintrove::e2e {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\a';
constexpr char kCan = '\x18';
// CAN ends whatever a signal cut short; the program sends it only before
// the break's grey on black and before the colour reset on the way out.
constexpr std::string_view kBreakReset = "\x18\x1b[0;37;40m";
constexpr std::string_view kLeaveReset = "\x18\x1b[0m";
// The scroll view's way out, sent on the way out while it is open.
constexpr std::string_view kLeaveView = "\x18\x1b[?1006l";
// The stage set at start, sent whole: cursor saved, origin mode off, full
// scroll margins, insert mode off, cursor restored.
constexpr std::string_view kCleanStage =
    "\x1b"
    "7"
    "\x1b[?6l\x1b[r\x1b[4l\x1b"
    "8";
// The scroll view's stage, sent whole when it opens: alternate screen,
// cursor hidden, autowrap off, the mouse's SGR reports on.
constexpr std::string_view kEnterView = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1006h";
// Bytes of output shown around a problem.
constexpr std::size_t kContextBytes = 24;

bool IsForeground(int code) { return (code >= 30 && code <= 37) || (code >= 90 && code <= 97); }
bool IsBackground(int code) { return (code >= 40 && code <= 47) || (code >= 100 && code <= 107); }

// The parameters of a CSI as numbers; nullopt when a parameter is empty,
// not decimal, or absurdly long.
std::optional<std::vector<int>> Numbers(std::string_view parameters) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = std::min(parameters.find(';', start), parameters.size());
    const std::string_view digits = parameters.substr(start, end - start);
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    numbers.push_back(value);
    if (end == parameters.size()) return numbers;
    start = end + 1;
  }
}

// One colour the program names at `at`: a code of the sixteen, or 38/48
// with 5 and an index or 2 and three components. Moves `at` past it and
// says whether it named a foreground; none when `at` names no colour.
std::optional<bool> ColourAt(const std::vector<int>& n, std::size_t& at) {
  if (IsForeground(n[at]) || IsBackground(n[at])) return IsForeground(n[at++]);
  if (n[at] != 38 && n[at] != 48) return std::nullopt;
  const bool foreground = n[at] == 38;
  if (at + 2 < n.size() && n[at + 1] == 5 && n[at + 2] <= 255) {
    at += 3;
    return foreground;
  }
  if (at + 4 < n.size() && n[at + 1] == 2 && n[at + 2] <= 255 && n[at + 3] <= 255 &&
      n[at + 4] <= 255) {
    at += 5;
    return foreground;
  }
  return std::nullopt;
}

// A reset alone; a foreground, a background or both in that order; or a
// reset then both. Each colour is one of the sixteen or an extended one.
bool IsProgramSgr(const std::vector<int>& n) {
  const bool reset = n[0] == 0;
  if (reset && n.size() == 1) return true;
  std::size_t at = reset ? 1 : 0;
  const std::optional<bool> first = ColourAt(n, at);
  if (!first) return false;
  if (at == n.size()) return !reset;
  const std::optional<bool> second = ColourAt(n, at);
  return second && *first && !*second && at == n.size();
}

class Checker {
 public:
  Checker(const std::string& output, int columns, int rows)
      : out(output), columns(columns), rows(rows) {}

  TerminalOutputReport Run() {
    while (at < out.size() && report.problem.empty()) Step();
    return report;
  }

 private:
  void Fail(const std::string& what, std::size_t where) {
    const std::size_t from = where > kContextBytes ? where - kContextBytes : 0;
    std::string context;
    for (std::size_t i = from; i < out.size() && i < where + kContextBytes; ++i) {
      const auto byte = static_cast<unsigned char>(out[i]);
      if (i == where) context += "<HERE>";
      if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
        context += static_cast<char>(byte);
      } else {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", byte);
        context += hex;
      }
    }
    report.problem = what + " at byte " + std::to_string(where) + ": " + context;
  }

  bool BreakResetAt(std::size_t where) const {
    const std::string_view rest = std::string_view(out).substr(where);
    return rest.substr(0, kBreakReset.size()) == kBreakReset ||
           rest.substr(0, kLeaveReset.size()) == kLeaveReset ||
           rest.substr(0, kLeaveView.size()) == kLeaveView;
  }

  void Step() {
    const auto byte = static_cast<unsigned char>(out[at]);
    if (byte == kEsc) return Escape();
    if (byte == kCan) {
      if (!BreakResetAt(at)) return Fail("CAN not followed by a colour reset", at);
      ++at;  // the SGR after it is checked as any other
      return;
    }
    if (byte == '\r' || byte == '\n' || byte == kBel) {
      ++at;
      return;
    }
    if (byte < 0x20 || byte == 0x7F) return Fail("control byte", at);
    if (byte < 0x80) {
      ++at;
      return;
    }
    Utf8Character();
  }

  // One UTF-8 character that is not a control; a signal's CAN may cut it.
  void Utf8Character() {
    const std::size_t start = at;
    const auto lead = static_cast<unsigned char>(out[at]);
    int length = 0;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      value = lead & 0x07;
    } else {
      return Fail("invalid UTF-8 lead byte", start);
    }
    for (int i = 1; i < length; ++i) {
      if (start + i < out.size() && BreakResetAt(start + i)) {
        at = start + i;
        return;
      }
      if (start + i >= out.size()) return Fail("UTF-8 character cut at the end", start);
      const auto next = static_cast<unsigned char>(out[start + i]);
      if ((next & 0xC0) != 0x80) return Fail("invalid UTF-8 continuation", start);
      value = (value << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < smallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return Fail("overlong or out-of-range UTF-8", start);
    }
    if (value >= 0x80 && value <= 0x9F) return Fail("C1 control as UTF-8", start);
    at = start + length;
  }

  void Escape() {
    const std::size_t start = at;
    if (start + 1 >= out.size()) return Fail("ESC at the end", start);
    if (std::string_view(out).substr(start, kCleanStage.size()) == kCleanStage) {
      at = start + kCleanStage.size();
      ++report.stagesSet;
      return;
    }
    if (std::string_view(out).substr(start, kEnterView.size()) == kEnterView) {
      at = start + kEnterView.size();
      viewOpened = true;
      return;
    }
    if (out[start + 1] == '[') return Csi(start);
    if (out[start + 1] == ']') return Osc(start);
    Fail("escape sequence the program never sends", start);
  }

  void Csi(std::size_t start) {
    std::size_t i = start + 2;
    while (i < out.size()) {
      const auto byte = static_cast<unsigned char>(out[i]);
      if (byte >= 0x40 && byte <= 0x7E) break;
      if (BreakResetAt(i)) {
        at = i;  // cut short by a signal
        return;
      }
      if (byte < 0x20 || byte > 0x3F) return Fail("byte inside a control sequence", i);
      ++i;
    }
    if (i >= out.size()) return Fail("control sequence without a final byte", start);
    const std::string_view parameters = std::string_view(out).substr(start + 2, i - start - 2);
    const char final = out[i];
    at = i + 1;
    if (final == 'J' && parameters == "2") return;
    if (final == 'n' && parameters == "6") return;
    if (final == 'h' && parameters == "?25") return;
    if (final == 't' && (parameters == "22;0" || parameters == "23;0")) {
      report.titleStack += parameters == "22;0" ? '+' : '-';
      return;
    }
    if (ScrollViewSequence(final, parameters)) return;
    const auto numbers = Numbers(parameters);
    if (final == 'm' && numbers && IsProgramSgr(*numbers)) return;
    // The erase of a canvas row narrower than the window.
    if (final == 'X' && numbers && numbers->size() == 1 && (*numbers)[0] >= 1 &&
        (*numbers)[0] <= columns) {
      return;
    }
    if (final == 'H' && numbers && numbers->size() == 2 && (*numbers)[0] >= 1 &&
        (*numbers)[0] <= rows && (*numbers)[1] >= 1 && (*numbers)[1] <= columns) {
      return;
    }
    Fail("control sequence the program never sends", start);
  }

  // Once the scroll view's stage was set: its modes (alternate screen,
  // cursor, autowrap, the mouse's reports) on and off again, its scroll
  // region over the picture rows and the full margins, its scrolls, the
  // erase to the row's end.
  bool ScrollViewSequence(char final, std::string_view parameters) {
    if (!viewOpened) return false;
    if (final == 'h' || final == 'l') {
      return parameters == "?1049" || parameters == "?25" || parameters == "?7" ||
             parameters == "?1000" || parameters == "?1006";
    }
    if (final == 'K') return parameters.empty();
    if (final == 'r') {
      const auto numbers = Numbers(parameters);
      return parameters.empty() || (numbers && numbers->size() == 2 && (*numbers)[0] == 1 &&
                                    (*numbers)[1] >= 1 && (*numbers)[1] < rows);
    }
    if (final == 'S' || final == 'T') {
      const auto numbers = Numbers(parameters);
      return parameters.empty() ||
             (numbers && numbers->size() == 1 && (*numbers)[0] >= 1 && (*numbers)[0] < rows);
    }
    return false;
  }

  void Osc(std::size_t start) {
    if (std::string_view(out).substr(start, 4) != "\x1b]2;") {
      return Fail("OSC other than a window title", start);
    }
    at = start + 4;
    while (at < out.size() && report.problem.empty()) {
      const auto byte = static_cast<unsigned char>(out[at]);
      if (byte == kBel) {
        ++at;
        ++report.titlesSet;
        return;
      }
      if (BreakResetAt(at)) return;  // cut short by a signal
      if (byte < 0x20 || byte == 0x7F) return Fail("control byte inside a title", at);
      if (byte < 0x80) {
        ++at;
      } else {
        Utf8Character();
      }
    }
    if (report.problem.empty()) Fail("title without its BEL", start);
  }

  const std::string& out;
  int columns;
  int rows;
  std::size_t at = 0;
  bool viewOpened = false;
  TerminalOutputReport report;
};

}  // namespace

TerminalOutputReport CheckTerminalOutput(const std::string& output, int columns, int rows) {
  return Checker(output, columns, rows).Run();
}

}  // namespace tintrove::e2e
