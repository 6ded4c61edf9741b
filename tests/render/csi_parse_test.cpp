// Cutting a control sequence out of the input and splitting its parameters.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "render/csi_command.h"

namespace tintrove {
namespace {

struct SplitCase {
  const char* text;
  std::int32_t count;
  std::array<std::int32_t, 5> params;
};

TEST(ParseCsiParameters, SplitsFieldsAtSemicolons) {
  const SplitCase cases[] = {
      {"", 0, {0, 0, 0, 0, 0}},
      {"5", 1, {5, 0, 0, 0, 0}},
      {"1;33", 2, {1, 33, 0, 0, 0}},
      {";5", 2, {0, 5, 0, 0, 0}},
      {"5;", 2, {5, 0, 0, 0, 0}},
      {";", 2, {0, 0, 0, 0, 0}},
      {"1;2;3;4;5", 5, {1, 2, 3, 4, 5}},
      {"1;2;3;4;5;6;7", 5, {1, 2, 3, 4, 5}},
      {"?25", 1, {0, 0, 0, 0, 0}},
      {"=7;>3", 2, {0, 0, 0, 0, 0}},
      {"0;1;33;44", 4, {0, 1, 33, 44, 0}},
      // atol-like reading: white space, sign, digits up to the first other byte.
      {" \t12;-3;+4", 3, {12, -3, 4, 0, 0}},
      {"12ab;3x4", 2, {12, 3, 0, 0, 0}},
      {"\xDB\xB2\xB1", 1, {0, 0, 0, 0, 0}},
      {";;;;;", 5, {0, 0, 0, 0, 0}},
      // No overflow trap: the value wraps modulo 2^32.
      {"4294967297", 1, {1, 0, 0, 0, 0}},
      {"2147483648", 1, {INT32_MIN, 0, 0, 0, 0}},
      {"-2147483648", 1, {INT32_MIN, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("parameter text \"") + c.text + "\"");
    CsiCommand command;
    command.params[3] = 99;  // stale values must be cleared
    command.paramCount = 4;
    ParseCsiParameters(c.text, command);
    EXPECT_EQ(command.paramCount, c.count);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(command.params[i], c.params[i]) << "slot " << i;
  }
}

struct FieldCase {
  const char* text;
  int maxFields;
  std::vector<std::int32_t> params;  // paramCount is their number
  std::uint32_t subParameters;
};

TEST(ParseCsiParameters, MarksFieldsAfterColonKeepsUpToLimit) {
  const FieldCase cases[] = {
      {"38:5:196", kMaxSgrParameters, {38, 5, 196}, 0b110},
      {"38:2::255:0:0", kMaxSgrParameters, {38, 2, 0, 255, 0, 0}, 0b111110},
      {"1;38:5:9;44", kMaxSgrParameters, {1, 38, 5, 9, 44}, 0b01100},
      {":5", kMaxSgrParameters, {0, 5}, 0b10},
      {"4:", kMaxSgrParameters, {4, 0}, 0b10},
      {"5;:;", kMaxSgrParameters, {5, 0, 0, 0}, 0b0100},
      // The last field allowed reads up to its first separator of either
      // kind, and is marked when it follows a ':'.
      {"1:2:3:4:5:6", 6, {1, 2, 3, 4, 5, 6}, 0b111110},
      {"1;2;3;4;5:6;7", 6, {1, 2, 3, 4, 5, 6}, 0b100000},
      {"1;2;3;4;5;6:7", 6, {1, 2, 3, 4, 5, 6}, 0},
      // The five fields of other commands split at ';' alone: a ':' only
      // ends the number it follows.
      {"1:2:3:4:5:6", kMaxCsiParameters, {1}, 0},
      {"1;2;3;4:5;6", kMaxCsiParameters, {1, 2, 3, 4, 6}, 0},
      {"5:3;7", kMaxCsiParameters, {5, 7}, 0},
      {"1;2;3;4;5;6;7", 3, {1, 2, 3}, 0},
      {"1:2;3", 1, {1}, 0},
      // A limit outside 1 to kMaxSgrParameters is taken as the nearest.
      {"1;2", 0, {1}, 0},
      {"1;2;3;4;5;6", kMaxSgrParameters, {1, 2, 3, 4, 5, 6}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("parameter text \"") + c.text + "\", at most " +
                 std::to_string(c.maxFields));
    CsiCommand command;
    command.params[7] = 99;  // stale values must be cleared
    command.subParameters = ~0u;
    ParseCsiParameters(c.text, command, c.maxFields);
    ASSERT_EQ(command.paramCount, static_cast<std::int32_t>(c.params.size()));
    for (int i = 0; i < kMaxSgrParameters; ++i) {
      const std::int32_t expected = i < command.paramCount ? c.params[i] : 0;
      EXPECT_EQ(command.params[i], expected) << "slot " << i;
    }
    EXPECT_EQ(command.subParameters, c.subParameters);
  }
}

TEST(ParseCsiParameters, AnSgrSequenceKeepsThirtyTwoFields) {
  // Forty numbered fields, joined by ':' or by ';'.
  for (const char separator : {';', ':'}) {
    std::string text = "1";
    for (int field = 2; field <= 40; ++field) text += separator + std::to_string(field);
    SCOPED_TRACE(std::string("fields joined by ") + separator);
    CsiCommand command;
    ParseCsiParameters(text, command, kMaxSgrParameters);
    ASSERT_EQ(command.paramCount, kMaxSgrParameters);
    for (int i = 0; i < kMaxSgrParameters; ++i) EXPECT_EQ(command.params[i], i + 1) << "slot " << i;
    EXPECT_EQ(command.subParameters, separator == ':' ? ~1u : 0u);

    // Other commands keep five fields split at ';' only.
    ParseCsiParameters(text, command, kMaxCsiParameters);
    if (separator == ';') {
      ASSERT_EQ(command.paramCount, kMaxCsiParameters);
      EXPECT_EQ(command.params[4], 5);
    } else {
      ASSERT_EQ(command.paramCount, 1);
      EXPECT_EQ(command.params[0], 1);
    }
    EXPECT_EQ(command.params[5], 0);
  }
}

struct LengthCase {
  std::string body;
  std::size_t length;
};

TEST(ScanCsiLength, EndsAtTheFirstByteFrom0x40To0x7E) {
  const LengthCase cases[] = {
      {"m", 1},
      {"1;33mHello", 5},
      {"@rest", 1},
      {"~rest", 1},
      {"5Crest", 2},
      {"1;2;3;4;5;6;7H", 14},
      // 0x7F and 0x80-0xFF are parameter bytes: a damaged sequence swallows
      // the block graphics after it.
      {std::string("\x7F\xDB\xB2\xB1") + "Hello", 5},
      // ESC and '[' are parameter bytes too: an ESC inside an unfinished
      // sequence does not start a new one.
      {"1;\x1b[33m", 4},
      {"?25h", 4},
      // Cut off by the end of the input: everything up to the NUL.
      {"31", 2},
      {"1;", 2},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("body \"" + c.body + "\"");
    EXPECT_EQ(ScanCsiLength(c.body.c_str()), c.length);
  }
}

TEST(ScanCsiLength, NeverReadsPastTheTerminatingNul) {
  // The byte after the NUL is a final byte that must not be counted.
  const char body[] = {'1', '2', '\0', 'm'};
  EXPECT_EQ(ScanCsiLength(body), 2u);
}

// The one-pass parse of bodies of digits and ';' against the general steps
// (the length scan, then the split with the limit the renderer gives for
// the final byte), on bodies where both apply: the same length, final
// byte, fields and marks.
TEST(ParseDigitsCsi, GivesWhatTheGeneralStepsGive) {
  std::string thirtyThree = "1";
  for (int field = 2; field <= 33; ++field) thirtyThree += ";" + std::to_string(field);
  const std::string cases[] = {
      "m",
      "H",
      "@",
      "~",
      "0m",
      "1;33m",
      "1;33;44mAB",
      ";5H",
      "5;H",
      ";m",
      ";;;;;J",
      "5Crest",
      "1;2;3;4;5H",
      "1;2;3;4;5;6;7H",
      "1;2;3;4;5;6;7m",
      "38;5;196m",
      "38;2;255;128;0;48;2;1;2;3m",
      thirtyThree + "m",
      thirtyThree + ";34;35m",
      thirtyThree + "H",
      "4294967297C",
      "2147483648m",
      "99999999999999999999A",
      "00012A",
      "0;1;33;44mtext\x1b[m",
      // The bytes end in digits or ';', after the final byte: the parse
      // must look for their end and still find the final byte.
      "31m40",
      "2J;",
      "5;12H1;1",
      "M",
      "N",
      "s",
      "u",
      "2J",
      "K",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE("body \"" + body + "\"");
    const std::size_t length = ScanCsiLength(body.data(), body.size());
    CsiCommand general;
    general.finalByte = body[length - 1];
    ParseCsiParameters(std::string_view(body.data(), length - 1), general,
                       general.finalByte == 'm' ? kMaxSgrParameters : kMaxCsiParameters);

    CsiCommand fast;
    // A command reused from an earlier sequence: old numbers everywhere.
    for (auto& param : fast.params) param = 77;
    fast.paramCount = 9;
    fast.subParameters = ~0u;
    ASSERT_EQ(ParseDigitsCsi(body.data(), body.size(), fast), length);
    EXPECT_EQ(fast.finalByte, general.finalByte);
    ASSERT_EQ(fast.paramCount, general.paramCount);
    EXPECT_EQ(fast.subParameters, general.subParameters);
    // The fields given, and the unused ones the cursor commands read.
    for (int i = 0; i < std::max(fast.paramCount, kMaxCsiParameters); ++i) {
      EXPECT_EQ(fast.params[i], general.params[i]) << "slot " << i;
    }
  }
}

// Any other byte in the body, or no final byte within the bytes, leaves the
// sequence to the general steps.
TEST(ParseDigitsCsi, LeavesEveryOtherBodyToTheGeneralSteps) {
  const std::string cases[] = {
      "?25h",
      "=7h",
      ">c",
      "1:2m",
      "38:2::1:2:3m",
      " 1m",
      "1 q",
      "-1A",
      "+1A",
      "\t5C",
      std::string("1\0m", 3),
      "\xDB\xB2m",
      "1;2",
      "",
      "123",
      "1;\x7Fm",
      "!p",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE("body \"" + body + "\"");
    CsiCommand command;
    EXPECT_EQ(ParseDigitsCsi(body.data(), body.size(), command), 0u);
  }
}

// The general steps on a whole body: the command, and its length.
std::size_t ParseWhole(const std::string& body, CsiCommand& command) {
  const std::size_t length = ScanCsiLength(body.data(), body.size());
  command.finalByte = body[length - 1];
  ParseCsiParameters(std::string_view(body.data(), length - 1), command,
                     command.finalByte == 'm' ? kMaxSgrParameters : kMaxCsiParameters);
  return length;
}

void ExpectSameCommand(const CsiCommand& streamed, const CsiCommand& whole) {
  EXPECT_EQ(streamed.finalByte, whole.finalByte);
  ASSERT_EQ(streamed.paramCount, whole.paramCount);
  EXPECT_EQ(streamed.subParameters, whole.subParameters);
  for (int i = 0; i < std::max(whole.paramCount, kMaxCsiParameters); ++i) {
    EXPECT_EQ(streamed.params[i], whole.params[i]) << "slot " << i;
  }
}

// Bodies read in two pieces cut at every place, and one byte at a time,
// give the command the general steps give for the whole body: with a final
// byte, or ended by the input's end so that the last byte serves as one.
TEST(CsiBodyReader, ReadInPiecesGivesTheCommandOfTheWholeBody) {
  std::string thirtyFour = "1";
  for (int field = 2; field <= 34; ++field)
    thirtyFour += (field % 3 ? ";" : ":") + std::to_string(field);
  const std::string cases[] = {
      "m",
      "H",
      "1;33;44mAB",
      ";5H",
      "5;H",
      "1;2;3;4;5;6;7H",
      "?25h",
      "=7;>3h",
      " \t12;-3;+4H",
      "12ab",
      "1:2m",
      "38:2::255:128:0m",
      "38:5:196;48;5;17m",
      "1:2;3:4H",
      thirtyFour + "m",
      thirtyFour + "H",
      "1;2;3;4; 5;6H",
      "1;2;3;4;;5H",
      "4294967297C",
      "-2147483648A",
      std::string("1\0;2m", 5),
      "\xDB\xB2\xB1Hello",
      "1;\x7Fm",
      "1 q",
      // No final byte: the last byte is the final one.
      "1;3",
      "?",
      "12;-",
      thirtyFour,
      "\xDB\xB2",
  };
  for (const std::string& body : cases) {
    SCOPED_TRACE("body \"" + body + "\"");
    CsiCommand whole;
    const std::size_t length = ParseWhole(body, whole);
    const bool finalByteCame =
        length < body.size() || (whole.finalByte >= 0x40 && whole.finalByte <= 0x7E);
    std::vector<std::vector<std::size_t>> cuts;
    for (std::size_t cut = 0; cut <= body.size(); ++cut) cuts.push_back({cut, body.size() - cut});
    cuts.push_back(std::vector<std::size_t>(body.size(), 1));
    for (const std::vector<std::size_t>& pieces : cuts) {
      CsiBodyReader reader;
      reader.Start();
      std::size_t offset = 0;
      std::size_t read = 0;
      for (const std::size_t piece : pieces) {
        if (reader.FinalByteCame()) break;
        read += reader.Read(body.data() + offset, piece);
        offset += piece;
      }
      ASSERT_EQ(reader.FinalByteCame(), finalByteCame);
      if (!finalByteCame) reader.EndWithoutFinalByte();
      EXPECT_EQ(read, length);
      EXPECT_EQ(reader.Length(), length);
      ExpectSameCommand(reader.Command(), whole);
    }
  }
}

// A body far longer than any real one: read in pieces with no byte of it
// kept, it still gives the general steps' command.
TEST(CsiBodyReader, ReadsABodyOfAnyLength) {
  std::string fields;
  for (int field = 0; fields.size() < 300000; ++field) fields += std::to_string(field % 997) + ";";
  const std::string bodies[] = {fields + "m", fields + "H", std::string(300000, '9') + "C",
                                "?" + fields + "h", fields};
  for (const std::string& body : bodies) {
    CsiCommand whole;
    const std::size_t length = ParseWhole(body, whole);
    CsiBodyReader reader;
    reader.Start();
    for (std::size_t offset = 0; offset < body.size() && !reader.FinalByteCame(); offset += 4093) {
      reader.Read(body.data() + offset, std::min<std::size_t>(4093, body.size() - offset));
    }
    if (!reader.FinalByteCame()) reader.EndWithoutFinalByte();
    EXPECT_EQ(reader.Length(), length);
    ExpectSameCommand(reader.Command(), whole);
  }
}

}  // namespace
}  // namespace tintrove
