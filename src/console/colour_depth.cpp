#include "console/colour_depth.h"

#include "text/ascii_case.h"

namespace tintrove {
namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

bool EnvironmentSaysDirect(const ColourDepthClues& clues) {
  return clues.colorTerm == "truecolor" || clues.colorTerm == "24bit" ||
         EndsWith(clues.term, "-direct") || EndsWith(clues.term, "-truecolor");
}

}  // namespace

ColourDepth ChooseColourDepth(const ColourDepthClues& clues) {
  if (clues.mono) return ColourDepth::Sixteen;
  if (clues.asked) return *clues.asked;
  if (EnvironmentSaysDirect(clues)) return ColourDepth::Direct;
  const TerminfoAnswer terminfo =
      clues.lookUpTerminfo ? clues.lookUpTerminfo(clues.term) : TerminfoAnswer{};
  if (terminfo.rgb) return ColourDepth::Direct;
  if (clues.term.find("256color") != std::string_view::npos || terminfo.colours >= 256) {
    return ColourDepth::Indexed256;
  }
  return ColourDepth::Sixteen;
}

bool ParseColourDepth(std::string_view text, std::optional<ColourDepth>& depth) {
  constexpr struct {
    std::string_view name;
    std::optional<ColourDepth> depth;
  } kNames[] = {{"16", ColourDepth::Sixteen},
                {"256", ColourDepth::Indexed256},
                {"24bit", ColourDepth::Direct},
                {"auto", std::nullopt}};
  for (const auto& name : kNames) {
    if (SameIgnoringCase(text, name.name)) {
      depth = name.depth;
      return true;
    }
  }
  return false;
}

}  // namespace tintrove
