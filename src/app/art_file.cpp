#include "app/art_file.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "text/cp437.h"

namespace tintrove {

namespace {

// Names of the record's types, for the description.
const char* DataTypeName(std::uint8_t type) {
  static const char* const kNames[] = {"None",        "Character", "Bitmap",  "Vector",    "Audio",
                                       "Binary text", "XBin",      "Archive", "Executable"};
  return type < std::size(kNames) ? kNames[type] : "Unknown";
}

const char* CharacterFileTypeName(std::uint8_t type) {
  static const char* const kNames[] = {"ASCII",  "ANSi", "ANSiMation", "RIP",       "PCBoard",
                                       "Avatar", "HTML", "Source",     "TundraDraw"};
  return type < std::size(kNames) ? kNames[type] : "Unknown";
}

std::string Shown(const std::string& field) { return Cp437ToUtf8(field, ControlBytes::AsGlyphs); }

void AddLine(std::string& text, const char* label, const std::string& value) {
  text += label;
  text += ": ";
  text += value;
  text += '\n';
}

}  // namespace

ArtTypeChoice ChooseArtType(const RunSettings& settings, std::string_view head,
                            const std::optional<SauceRecord>& record, std::string_view name) {
  if (const auto chosen = ArtTypeNamed(settings.artType)) {
    return {*chosen, ArtTypeReason::Chosen};
  }
  return RecognizeArtType(head, record, name);
}

ArtFacts ExamineArt(const char* bytes, std::size_t size) {
  const ArtLayout layout = ReadArtLayout(std::string_view(bytes, size));
  return ArtFacts{layout.pictureEnd, layout.record};
}

int ChooseCanvasWidth(const RunSettings& settings, const std::optional<SauceRecord>& record,
                      int windowColumns) {
  if (settings.canvasColumns == 0) return windowColumns;
  int width = kClassicCanvasColumns;
  if (settings.canvasColumns > 0) {
    width = settings.canvasColumns;
  } else if (record) {
    // A record narrower than 80 does not narrow the canvas: such art was
    // still shown on an 80-column screen. A wider one is believed only
    // when the window can show it.
    const std::optional<std::uint16_t> hint = record->CanvasWidthHint();
    if (hint && *hint > kClassicCanvasColumns && *hint <= windowColumns) width = *hint;
  }
  return std::min(width, windowColumns);
}

bool WantsIceColours(const RunSettings& settings, const std::optional<SauceRecord>& record) {
  return settings.iceColours != 0 || (record && record->IceColours());
}

std::string CreditsOf(const std::optional<SauceRecord>& record) {
  if (!record) return {};
  const std::string title = Cp437ToUtf8(record->title, ControlBytes::Dropped);
  const std::string author = Cp437ToUtf8(record->author, ControlBytes::Dropped);
  const std::string group = Cp437ToUtf8(record->group, ControlBytes::Dropped);
  std::string credits = title;
  auto add = [&credits](const char* joint, const std::string& part) {
    if (part.find_first_not_of(' ') == std::string::npos) return;
    if (!credits.empty()) credits += ' ';
    credits += joint;
    credits += ' ';
    credits += part;
  };
  if (credits.find_first_not_of(' ') == std::string::npos) credits.clear();
  add("by", author);
  add("of", group);
  return credits;
}

std::string DescribeSauce(const std::optional<SauceRecord>& record) {
  if (!record) return "No SAUCE record\n";
  std::string text;
  AddLine(text, "Title", Shown(record->title));
  AddLine(text, "Author", Shown(record->author));
  AddLine(text, "Group", Shown(record->group));
  AddLine(text, "Date", Shown(record->date));
  std::string type = DataTypeName(record->dataType);
  if (record->dataType == kSauceDataCharacter) {
    type += ", ";
    type += CharacterFileTypeName(record->fileType);
  }
  AddLine(text, "Type", type);
  AddLine(text, "Width", std::to_string(record->width));
  AddLine(text, "Lines", std::to_string(record->lines));
  // Of a record that defines TFlags, the letter spacing and aspect ratio
  // too: how the picture was meant to be drawn in pixels.
  static constexpr const char* kSpacings[] = {"legacy", "8 dots", "9 dots", "invalid"};
  static constexpr const char* kAspects[] = {"legacy", "stretch", "square", "invalid"};
  char flags[96];
  if (record->FlagsDefined()) {
    std::snprintf(flags, sizeof flags, "0x%02X (iCE colours: %s, letter spacing: %s, aspect: %s)",
                  record->flags, record->IceColours() ? "yes" : "no",
                  kSpacings[record->LetterSpacing()], kAspects[record->AspectRatio()]);
  } else {
    std::snprintf(flags, sizeof flags, "0x%02X (iCE colours: no)", record->flags);
  }
  AddLine(text, "Flags", flags);
  AddLine(text, "Font", Shown(record->fontName));
  AddLine(text, "File size", std::to_string(record->declaredFileSize));
  for (const std::string& comment : record->comments) AddLine(text, "Comment", Shown(comment));
  return text;
}

}  // namespace tintrove
