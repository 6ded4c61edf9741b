#pragma once
// One parsed control sequence (ESC [ parameters final-byte) and the two steps
// that cut it out of the input: finding where it ends and splitting its
// parameter text into numbers.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tintrove {

// A sequence carries at most this many numbers; fields after the fifth are
// dropped, which is all the cursor and erase commands ever look at.
inline constexpr int kMaxCsiParameters = 5;
// An SGR sequence keeps up to this many, so that extended colours for both
// planes (38;2;r;g;b;48;2;r;g;b) and whatever precedes them fit.
inline constexpr int kMaxSgrParameters = 32;

struct CsiCommand {
  // The byte that ended the sequence; for a sequence cut off by the end of
  // the input, its last byte.
  char finalByte = 0;
  std::int32_t paramCount = 0;  // 0 to the limit the parse was given
  // The fields, 0 from paramCount on up to kMaxCsiParameters (the cursor
  // commands read their first fields whether given or not). Past that only
  // the first paramCount fields are meaningful: a command reused for the
  // next sequence keeps older numbers there.
  std::int32_t params[kMaxSgrParameters] = {};
  // Bit i set: field i followed a ':' rather than a ';' (a sub-parameter,
  // as in 38:2:r:g:b).
  std::uint32_t subParameters = 0;
};

// Given the first byte after ESC [, returns the number of bytes up to and
// including the final byte (0x40 to 0x7E). The count stops in front of a NUL
// when no final byte comes first, so it never reads past the input's end; it
// is 0 only when the body itself starts with NUL.
std::size_t ScanCsiLength(const char* body);
// The same over `available` bytes, where a NUL is a parameter byte like
// any other: the count stops at the end of the bytes when no final byte
// comes first.
std::size_t ScanCsiLength(const char* body, std::size_t available);

// Splits the parameter text (the bytes between '[' and the final byte) at
// ';' and ':' into at most `maxFields` numbers (kMaxCsiParameters, or
// kMaxSgrParameters for an SGR sequence), marking in subParameters the
// fields that follow a ':'. The last field allowed reads up to its first
// separator and the rest is dropped. Leaves finalByte alone.
void ParseCsiParameters(std::string_view parameterText, CsiCommand& command,
                        int maxFields = kMaxCsiParameters);

// The usual sequence in one pass: a body of decimal digits and ';' alone up
// to its final byte, within `available` bytes. Fills the command as the
// general steps do (ScanCsiLength, then ParseCsiParameters with the limit
// of an SGR sequence for final byte 'm' and of the others for the rest) and
// returns the sequence's length from the body's first byte, final byte
// included. Returns 0, and the general steps must decide, when the body
// holds any other byte or no final byte comes within the bytes.
std::size_t ParseDigitsCsi(const char* body, std::size_t available, CsiCommand& command);

// Reads a control sequence's body as it arrives, in pieces of any size, and
// keeps none of its bytes: a body of any length costs time in proportion to
// it and a few hundred bytes of state. The command it gives is the one the
// general steps give for the whole body (ScanCsiLength, then
// ParseCsiParameters with the limit of an SGR sequence for final byte 'm'
// and of the others for the rest). Since the final byte that chooses the
// limit comes last, the fields are read both ways as the bytes come.
class CsiBodyReader {
 public:
  // Ready for a new body: nothing read.
  void Start();
  // Reads up to `available` bytes of the body, up to and including its
  // final byte; returns how many it read. FinalByteCame tells whether the
  // body ended among them.
  std::size_t Read(const char* bytes, std::size_t available);
  bool FinalByteCame() const { return ended; }
  // The input ended inside the body: its last byte serves as the final
  // byte, as the general steps take it. Only for a body of at least a byte.
  void EndWithoutFinalByte();
  // The body's bytes so far, final byte included.
  std::uint64_t Length() const { return length; }
  // The command, once the final byte came or the body was ended.
  const CsiCommand& Command() const { return command; }

 private:
  // One way of splitting the parameter text into fields: at ';' alone into
  // at most kMaxCsiParameters fields, or at ';' and ':' into at most
  // kMaxSgrParameters, each field read as ReadCsiNumber reads it.
  struct FieldSplit {
    enum class Phase : std::uint8_t { Leading, Digits, Stopped };
    int limit = kMaxCsiParameters;
    bool colonSeparates = false;
    std::int32_t* params = nullptr;
    std::int32_t count = 0;
    std::uint32_t subParameters = 0;
    bool followsColon = false;
    Phase phase = Phase::Leading;
    bool negative = false;
    std::uint32_t value = 0;

    void Start(std::int32_t* slots, int fieldLimit, bool colon);
    void Take(unsigned char byte);
    // Whether no later byte can change a field: the last field allowed
    // has stopped reading.
    bool Settled() const { return count == limit - 1 && phase == Phase::Stopped; }
    void StoreField();
  };

  // Gives the parameter text's bytes to both splits.
  void TakeParameterByte(unsigned char byte);
  void Finish(char finalByte);

  CsiCommand command;  // the SGR split reads into its fields
  std::int32_t fiveFields[kMaxCsiParameters] = {};
  FieldSplit sgrSplit;
  FieldSplit otherSplit;
  // The last byte read is held back from the fields until the next one
  // comes: when the input ends instead, it is the final byte.
  bool holding = false;
  unsigned char held = 0;
  bool anyParameterText = false;
  bool ended = false;
  std::uint64_t length = 0;
};

// Reads one parameter field the way the C runtime's atol does: leading white
// space, an optional sign, decimal digits up to the first other byte. No
// digits read as 0; the value wraps modulo 2^32 instead of overflowing.
std::int32_t ReadCsiNumber(std::string_view field);

}  // namespace tintrove
