#include "bytes/sauce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tintrove {
namespace {

// The fields of a record to build; defaults give a plain 80-column ANSi.
struct Fields {
  std::string title = "Title";
  std::string author = "Author";
  std::string group = "Group";
  std::string date = "19961001";
  std::uint32_t fileSize = 0;
  std::uint8_t dataType = kSauceDataCharacter;
  std::uint8_t fileType = kSauceFileAnsi;
  std::uint16_t width = 80;
  std::uint16_t lines = 25;
  std::uint8_t comments = 0;
  std::uint8_t flags = 0;
  std::string font = "IBM VGA";
};

// `text` cut or padded with `pad` to exactly `bytes`.
std::string Field(std::string_view text, std::size_t bytes, char pad) {
  std::string field(text.substr(0, bytes));
  field.resize(bytes, pad);
  return field;
}

std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

// A 128-byte record as drawing programs write it: text padded with spaces,
// the font name with NULs, two zero TInfo3/TInfo4 words.
std::string Record(const Fields& f) {
  std::string record = "SAUCE00";
  record += Field(f.title, 35, ' ');
  record += Field(f.author, 20, ' ');
  record += Field(f.group, 20, ' ');
  record += Field(f.date, 8, ' ');
  record += Little(f.fileSize, 4);
  record += static_cast<char>(f.dataType);
  record += static_cast<char>(f.fileType);
  record += Little(f.width, 2);
  record += Little(f.lines, 2);
  record += Little(0, 4);
  record += static_cast<char>(f.comments);
  record += static_cast<char>(f.flags);
  record += Field(f.font, 22, '\0');
  return record;
}

std::string Record() { return Record(Fields{}); }

std::string RecordWithComments(std::uint8_t count) {
  Fields f;
  f.comments = count;
  return Record(f);
}

std::string CommentBlock(const std::vector<std::string>& lines) {
  std::string block = "COMNT";
  for (const std::string& line : lines) block += Field(line, 64, ' ');
  return block;
}

SauceRecord DecodedRecord(const std::string& recordBytes) {
  const ArtLayout layout = ReadArtLayout(recordBytes);
  EXPECT_TRUE(layout.record.has_value());
  return layout.record.value_or(SauceRecord{});
}

TEST(SauceLayoutTest, SplitsPictureFromTrailer) {
  struct Case {
    const char* name;
    std::string file;
    std::size_t pictureEnd;
    std::size_t trailerStart;
    bool hasRecord;
    std::size_t comments;
  };
  // Long enough that a wrong comment count points inside it.
  const std::string picture = "\x1b[0;1m" + std::string(200, 'A') + "\r\n";
  const std::size_t p = picture.size();
  const std::string notes = "notes by the artist";
  Fields wrongSize;
  wrongSize.fileSize = 0xFFFFFFFF;
  Fields zeroSize;
  zeroSize.fileSize = 0;
  std::string versionOne = Record();
  versionOne[6] = '1';
  const std::string shortWithId = std::string(100, 'x') + "SAUCE00";
  const std::string truncatedRecord = Record().substr(0, 127);
  const Case cases[] = {
      {"empty file", "", 0, 0, false, 0},
      {"no trailer at all", picture, p, p, false, 0},
      {"0x1A as the very first byte", "\x1A" + picture, 0, p + 1, false, 0},
      {"0x1A then notes, no record", picture + "\x1A" + notes, p, p + 1 + notes.size(), false, 0},
      {"record after 0x1A", picture + "\x1A" + Record(), p, p + 1, true, 0},
      {"record with no 0x1A before it", picture + Record(), p, p, true, 0},
      {"record is the whole file", Record(), 0, 0, true, 0},
      {"comments", picture + "\x1A" + CommentBlock({"one", "two"}) + RecordWithComments(2), p,
       p + 1, true, 2},
      {"comments with no 0x1A", picture + CommentBlock({"one"}) + RecordWithComments(1), p, p, true,
       1},
      {"count with no COMNT block", picture + "\x1A" + RecordWithComments(32), p, p + 1, true, 0},
      // A wrong count points inside the picture or the block, never at
      // "COMNT": no comments, and the trailer is the record alone.
      {"count one more than the block holds",
       picture + "\x1A" + CommentBlock({"one", "two"}) + RecordWithComments(3), p, p + 1 + 133,
       true, 0},
      {"count one less than the block holds",
       picture + "\x1A" + CommentBlock({"one", "two"}) + RecordWithComments(1), p, p + 1 + 133,
       true, 0},
      {"count reaching before the file's start", "\x1A" + RecordWithComments(5), 0, 1, true, 0},
      {"0x1A inside a comment", picture + "\x1A" + CommentBlock({"a\x1A"}) + RecordWithComments(1),
       p, p + 1, true, 1},
      {"earlier 0x1A ends the picture", std::string("ab\x1A") + "cd\x1A" + Record(), 2, 6, true, 0},
      {"FileSize far too large", picture + "\x1A" + Record(wrongSize), p, p + 1, true, 0},
      {"FileSize zero", picture + "\x1A" + Record(zeroSize), p, p + 1, true, 0},
      {"shorter than 128 bytes, ends in SAUCE00", shortWithId, 107, 107, false, 0},
      {"record missing its last byte", truncatedRecord, 127, 127, false, 0},
      {"version other than 00", picture + versionOne, p + 128, p + 128, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArtLayout layout = ReadArtLayout(c.file);
    EXPECT_EQ(layout.pictureEnd, c.pictureEnd);
    EXPECT_EQ(layout.trailerStart, c.trailerStart);
    ASSERT_EQ(layout.record.has_value(), c.hasRecord);
    if (c.hasRecord) {
      EXPECT_EQ(layout.record->comments.size(), c.comments);
    }
  }
}

TEST(SauceRecordTest, DecodesEveryField) {
  Fields f;
  f.title = "After Forever";
  f.author = "Lord Jazz";
  f.group = "ACiD Productions";
  f.date = "19961001";
  f.fileSize = 538982101;  // 0x20204ED5: every byte differs
  f.dataType = kSauceDataCharacter;
  f.fileType = kSauceFileAnsiMation;
  f.width = 8272;  // 0x2050
  f.lines = 0x0102;
  f.comments = 7;
  f.flags = 0x13;
  f.font = "IBM VGA50";
  const SauceRecord record = DecodedRecord(Record(f));
  EXPECT_EQ(record.title, "After Forever");
  EXPECT_EQ(record.author, "Lord Jazz");
  EXPECT_EQ(record.group, "ACiD Productions");
  EXPECT_EQ(record.date, "19961001");
  EXPECT_EQ(record.declaredFileSize, 538982101u);
  EXPECT_EQ(record.dataType, kSauceDataCharacter);
  EXPECT_EQ(record.fileType, kSauceFileAnsiMation);
  EXPECT_EQ(record.width, 8272);
  EXPECT_EQ(record.lines, 0x0102);
  EXPECT_EQ(record.declaredComments, 7);
  EXPECT_TRUE(record.comments.empty());  // no COMNT block in front
  EXPECT_EQ(record.flags, 0x13);
  EXPECT_EQ(record.fontName, "IBM VGA50");
}

TEST(SauceRecordTest, TrimsPaddingOnlyAtTheEnd) {
  struct Case {
    const char* name;
    std::string raw;  // the title field's 35 bytes, or fewer to be padded with spaces
    std::string title;
  };
  const std::string full(35, 'T');
  const Case cases[] = {
      {"space padding", "Dark Side", "Dark Side"},
      {"NUL padding", Field("Dark Side", 35, '\0'), "Dark Side"},
      {"mixed padding", std::string("Dark Side \0 \0", 13), "Dark Side"},
      {"blank", "", ""},
      {"all NULs", std::string(35, '\0'), ""},
      {"leading spaces kept", "   centred", "   centred"},
      {"inner NUL kept", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"control bytes kept", "\x1b[0mtitle\x07", "\x1b[0mtitle\x07"},
      {"code page 437 bytes kept raw", "Matt\xFD", "Matt\xFD"},
      {"no padding at all", full, full},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields f;
    f.title = c.raw;
    EXPECT_EQ(DecodedRecord(Record(f)).title, c.title);
  }
}

TEST(SauceRecordTest, DateAndFontKeepWhatTheyHold) {
  struct Case {
    const char* name;
    std::string date;
    std::string font;  // 22 bytes, or fewer to be padded with NULs
    std::string wantDate;
    std::string wantFont;
  };
  const Case cases[] = {
      {"ordinary", "19961001", "IBM VGA", "19961001", "IBM VGA"},
      {"blank date, no font", "        ", "", "", ""},
      {"junk date", "96/10/1x", "Amiga Topaz 1", "96/10/1x", "Amiga Topaz 1"},
      {"font cut at its first NUL", "20220923", std::string("IBM EGA\0junk", 12), "20220923",
       "IBM EGA"},
      {"space-padded font", "20220923", Field("IBM VGA 437", 22, ' '), "20220923", "IBM VGA 437"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields f;
    f.date = c.date;
    f.font = c.font;
    const SauceRecord record = DecodedRecord(Record(f));
    EXPECT_EQ(record.date, c.wantDate);
    EXPECT_EQ(record.fontName, c.wantFont);
  }
}

TEST(SauceRecordTest, ReadsCommentLinesInOrder) {
  const std::string fullLine(64, 'x');
  const std::string block = "COMNT" + Field("first line", 64, ' ') + Field("second", 64, '\0') +
                            fullLine + Field("", 64, ' ');
  const std::string file = "art\x1A" + block + RecordWithComments(4);
  const ArtLayout layout = ReadArtLayout(file);
  ASSERT_TRUE(layout.record.has_value());
  EXPECT_EQ(layout.record->comments,
            (std::vector<std::string>{"first line", "second", fullLine, ""}));
  EXPECT_EQ(layout.trailerStart, 4u);
}

TEST(SauceRecordTest, WidthIsAHintToRangeCheck) {
  struct Case {
    const char* name;
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint16_t width;
    std::uint16_t canvasWidth;
    std::optional<std::uint16_t> hint;
  };
  const Case cases[] = {
      {"width 0 means 80", kSauceDataCharacter, kSauceFileAnsi, 0, 80, 80},
      {"80", kSauceDataCharacter, kSauceFileAnsi, 80, 80, 80},
      {"narrow", kSauceDataCharacter, kSauceFileAnsi, 16, 16, 16},
      {"wide scroller", kSauceDataCharacter, kSauceFileAnsi, 160, 160, 160},
      {"widest believed", kSauceDataCharacter, kSauceFileAnsi, kSauceMaxPlausibleWidth,
       kSauceMaxPlausibleWidth, kSauceMaxPlausibleWidth},
      {"one past the widest", kSauceDataCharacter, kSauceFileAnsi, kSauceMaxPlausibleWidth + 1,
       kSauceMaxPlausibleWidth + 1, std::nullopt},
      {"8,272 from a real file", kSauceDataCharacter, kSauceFileAnsi, 8272, 8272, std::nullopt},
      {"largest value", kSauceDataCharacter, kSauceFileAnsi, 0xFFFF, 0xFFFF, std::nullopt},
      {"ASCII", kSauceDataCharacter, kSauceFileAscii, 103, 103, 103},
      {"ANSiMation", kSauceDataCharacter, kSauceFileAnsiMation, 80, 80, 80},
      {"PCBoard", kSauceDataCharacter, kSauceFilePcBoard, 0, 80, 80},
      {"Avatar", kSauceDataCharacter, kSauceFileAvatar, 132, 132, 132},
      {"TundraDraw", kSauceDataCharacter, kSauceFileTundraDraw, 80, 80, 80},
      {"RIP width is pixels", kSauceDataCharacter, kSauceFileRip, 640, 640, std::nullopt},
      {"HTML has none", kSauceDataCharacter, kSauceFileHtml, 80, 80, std::nullopt},
      {"source has none", kSauceDataCharacter, kSauceFileSource, 80, 80, std::nullopt},
      {"bitmap", 2, 0, 640, 640, std::nullopt},
      {"binary text", kSauceDataBinaryText, 80, 0, 80, std::nullopt},
      {"no data type", 0, 0, 80, 80, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fields f;
    f.dataType = c.dataType;
    f.fileType = c.fileType;
    f.width = c.width;
    const SauceRecord record = DecodedRecord(Record(f));
    EXPECT_EQ(record.width, c.width);
    EXPECT_EQ(record.CanvasWidth(), c.canvasWidth);
    EXPECT_EQ(record.CanvasWidthHint(), c.hint);
  }
}

TEST(SauceRecordTest, IceColoursOnlyFromNonBlinkFlagOfText) {
  struct Case {
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint8_t flags;
    bool ice;
  };
  const Case cases[] = {
      {kSauceDataCharacter, kSauceFileAnsi, 0x01, true},
      {kSauceDataCharacter, kSauceFileAnsi, 0x13, true},
      {kSauceDataCharacter, kSauceFileAnsi, 0x03, true},
      {kSauceDataCharacter, kSauceFileAnsi, 0x00, false},
      {kSauceDataCharacter, kSauceFileAnsi, 0x12, false},
      {kSauceDataCharacter, kSauceFileAnsi, 0xFE, false},
      {kSauceDataCharacter, kSauceFileAscii, 0x01, true},
      {kSauceDataCharacter, kSauceFileAnsiMation, 0x01, true},
      {kSauceDataCharacter, kSauceFileRip, 0x01, false},
      {kSauceDataCharacter, kSauceFilePcBoard, 0x01, false},
      {kSauceDataCharacter, kSauceFileTundraDraw, 0x01, false},
      // Binary text (BIN) defines TFlags as the text types do.
      {kSauceDataBinaryText, 80, 0x01, true},
      {kSauceDataBinaryText, 80, 0x00, false},
      {0, kSauceFileAnsi, 0x01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("data " + std::to_string(c.dataType) + " file " + std::to_string(c.fileType) +
                 " flags " + std::to_string(c.flags));
    Fields f;
    f.dataType = c.dataType;
    f.fileType = c.fileType;
    f.flags = c.flags;
    EXPECT_EQ(DecodedRecord(Record(f)).IceColours(), c.ice);
  }
}

// The letter-spacing and aspect bits, read from text types only, as the
// iCE flag is.
TEST(SauceRecordTest, LetterSpacingAndAspectFromBitsOfText) {
  struct Case {
    std::uint8_t dataType;
    std::uint8_t fileType;
    std::uint8_t flags;
    std::uint8_t spacing;
    int dots;
    std::uint8_t aspect;
  };
  const Case cases[] = {
      {kSauceDataCharacter, kSauceFileAnsi, 0x00, 0, 0, 0},
      {kSauceDataCharacter, kSauceFileAnsi, 0x02, 1, 8, 0},
      {kSauceDataCharacter, kSauceFileAnsi, 0x05, 2, 9, 0},
      {kSauceDataCharacter, kSauceFileAnsi, 0x06, 3, 0, 0},
      {kSauceDataCharacter, kSauceFileAnsi, 0x08, 0, 0, 1},
      {kSauceDataCharacter, kSauceFileAscii, 0x14, 2, 9, 2},
      {kSauceDataCharacter, kSauceFileAnsiMation, 0xFF, 3, 0, 3},
      {kSauceDataCharacter, kSauceFileTundraDraw, 0x0C, 0, 0, 0},
      {kSauceDataBinaryText, 80, 0x0C, 2, 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("data " + std::to_string(c.dataType) + " file " + std::to_string(c.fileType) +
                 " flags " + std::to_string(c.flags));
    Fields f;
    f.dataType = c.dataType;
    f.fileType = c.fileType;
    f.flags = c.flags;
    const SauceRecord record = DecodedRecord(Record(f));
    EXPECT_EQ(record.LetterSpacing(), c.spacing);
    EXPECT_EQ(record.LetterSpacingDots(), c.dots);
    EXPECT_EQ(record.AspectRatio(), c.aspect);
  }
}

// A file larger than the tail, with the largest trailer: offsets come back in
// the file's terms, and the tail of kSauceTailBytes holds the whole block.
TEST(SauceTrailerTest, StreamsFromTheTailOfALargeFile) {
  std::vector<std::string> lines;
  for (int i = 0; i < 255; ++i) lines.push_back("line " + std::to_string(i));
  std::string picture(40000, 'x');
  picture[30000] = '\x1A';  // the picture ends here; the rest are notes
  const std::string file = picture + CommentBlock(lines) + RecordWithComments(255);
  ASSERT_EQ(file.size(), picture.size() + kSauceTailBytes);

  const std::string_view whole(file);
  const SauceTrailer trailer =
      ReadSauceTrailer(file.size(), whole.substr(file.size() - kSauceTailBytes));
  ASSERT_TRUE(trailer.record.has_value());
  EXPECT_EQ(trailer.trailerStart, picture.size());
  ASSERT_EQ(trailer.record->comments.size(), 255u);
  EXPECT_EQ(trailer.record->comments.front(), "line 0");
  EXPECT_EQ(trailer.record->comments.back(), "line 254");

  // Read the front in chunks until the picture ends inside one.
  constexpr std::size_t kChunk = 4096;
  std::size_t pictureEnd = 0;
  for (std::size_t at = 0; at < trailer.trailerStart; at += kChunk) {
    const std::string_view chunk = whole.substr(at, std::min(kChunk, trailer.trailerStart - at));
    const std::size_t end = FindPictureEnd(chunk);
    pictureEnd = at + end;
    if (end < chunk.size()) break;
  }
  EXPECT_EQ(pictureEnd, 30000u);
  EXPECT_EQ(ReadArtLayout(file).pictureEnd, 30000u);

  // A tail one byte short cannot see the COMNT block: the record is still
  // found, its comments are not.
  const SauceTrailer shortTail =
      ReadSauceTrailer(file.size(), whole.substr(file.size() - kSauceTailBytes + 1));
  ASSERT_TRUE(shortTail.record.has_value());
  EXPECT_TRUE(shortTail.record->comments.empty());
  EXPECT_EQ(shortTail.trailerStart, file.size() - kSauceRecordBytes);
}

TEST(SauceTrailerTest, NeverReachesPastTheStatedFileSize) {
  const std::string tail = "picture\x1A" + Record();
  struct Case {
    std::size_t fileSize;
    std::size_t trailerStart;
    bool hasRecord;
  };
  const Case cases[] = {
      {0, 0, false},
      {10, 10, false},
      {127, 127, false},
      {128, 0, true},
      {tail.size(), tail.size() - 128, true},
      {tail.size() + 1000, tail.size() + 1000 - 128, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("file size " + std::to_string(c.fileSize));
    const SauceTrailer trailer = ReadSauceTrailer(c.fileSize, tail);
    EXPECT_EQ(trailer.trailerStart, c.trailerStart);
    EXPECT_EQ(trailer.record.has_value(), c.hasRecord);
  }
}

// --- The real files next to the repository ---------------------------------

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What INVENTORY.txt measured for one file.
struct Measured {
  std::size_t size = 0;
  std::size_t body = 0;     // bytes before the trailer, less a 0x1A right before it
  std::size_t picture = 0;  // the body up to its first 0x1A
  bool record = false;
  bool markBeforeTrailer = false;
};

// Reads the per-file entries: a rule line, the file's path, then its sizes
// and SAUCE facts.
std::map<std::string, Measured> ReadInventory(const std::filesystem::path& path) {
  std::map<std::string, Measured> files;
  std::istringstream in(ReadWholeFile(path));
  std::string line;
  std::string name;
  Measured* current = nullptr;
  while (std::getline(in, line)) {
    Measured m;
    if (std::sscanf(line.c_str(),
                    "  size %zu bytes; body before SAUCE %zu bytes; picture %zu bytes", &m.size,
                    &m.body, &m.picture) == 3 &&
        !name.empty()) {
      current = &(files[name] = m);
    } else if (current != nullptr && line.rfind("  SAUCE: title ", 0) == 0) {
      current->record = true;
    } else if (current != nullptr && line.find("0x1A before SAUCE yes") != std::string::npos) {
      current->markBeforeTrailer = true;
    } else if (line.rfind("====", 0) == 0) {
      current = nullptr;
      name.clear();
    } else if (current == nullptr && name.empty() && !line.empty() && line[0] != ' ') {
      name = line;
    }
  }
  return files;
}

TEST(SauceCorpusTest, AgreesWithTheInventoryOfRealFiles) {
  const std::filesystem::path corpus(TINTROVE_CORPUS_DIR);
  const std::filesystem::path real = corpus / "real";
  if (!std::filesystem::is_directory(real)) GTEST_SKIP() << "no corpus at " << real;
  const std::map<std::string, Measured> inventory = ReadInventory(corpus / "INVENTORY.txt");
  ASSERT_FALSE(inventory.empty());

  std::map<std::string, ArtLayout> layouts;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(real)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(real).generic_string();
    SCOPED_TRACE(name);
    const std::string file = ReadWholeFile(entry.path());
    const ArtLayout layout = ReadArtLayout(file);
    const auto found = inventory.find(name);
    ASSERT_NE(found, inventory.end());
    const Measured& m = found->second;
    EXPECT_EQ(file.size(), m.size);
    EXPECT_EQ(layout.record.has_value(), m.record);
    EXPECT_EQ(layout.pictureEnd, m.picture);
    EXPECT_EQ(layout.trailerStart, m.body + (m.markBeforeTrailer ? 1 : 0));
    layouts.emplace(name, std::move(layout));
  }

  // A few files whose fields are known.
  const auto record = [&](const std::string& name) -> const SauceRecord& {
    static const SauceRecord none;
    const auto found = layouts.find(name);
    if (found == layouts.end() || !found->second.record) {
      ADD_FAILURE() << "no record read from " << name;
      return none;
    }
    return *found->second.record;
  };
  const SauceRecord& forever = record("bricas__image-textmode/LD-AF1.ANS");
  EXPECT_EQ(forever.title, "After Forever");
  EXPECT_EQ(forever.author, "Lord Jazz");
  EXPECT_EQ(forever.group, "ACiD Productions");
  EXPECT_EQ(forever.date, "19961001");
  EXPECT_EQ(forever.CanvasWidthHint(), 80);
  EXPECT_EQ(forever.lines, 95);
  EXPECT_FALSE(forever.IceColours());

  const SauceRecord& pencil = record("cwensley__pablodraw/Pencil.ans");
  EXPECT_EQ(pencil.flags, 0x13);
  EXPECT_TRUE(pencil.IceColours());
  EXPECT_EQ(pencil.CanvasWidthHint(), 16);
  EXPECT_EQ(pencil.lines, 8);
  EXPECT_EQ(pencil.fontName, "IBM VGA");

  const SauceRecord& blackflag = record("ansilove__ansilove.js/ungenannt_blackflag.ans");
  EXPECT_EQ(blackflag.width, 8272);
  EXPECT_EQ(blackflag.CanvasWidthHint(), std::nullopt);
  EXPECT_EQ(blackflag.declaredComments, 32);
  EXPECT_TRUE(blackflag.comments.empty());
  EXPECT_EQ(blackflag.declaredFileSize, 538982101u);

  const SauceRecord& sixteen = record("ansilove__ansilove.js/del-sixt.ans");
  EXPECT_EQ(sixteen.width, 0);
  EXPECT_EQ(sixteen.CanvasWidthHint(), 80);
  EXPECT_EQ(sixteen.comments, std::vector<std::string>{"http://livejamie.com"});

  const SauceRecord& trip = record("ansilove__ansilove.js/blocktronics_acid_trip.ans");
  ASSERT_EQ(trip.comments.size(), 7u);
  EXPECT_EQ(trip.comments.front(),
            "22 artists from 6 different countries joined together to create");
}

}  // namespace
}  // namespace tintrove
