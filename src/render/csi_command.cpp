#include "render/csi_command.h"

#include <algorithm>

namespace tintrove {
namespace {

bool IsFinalByte(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

bool IsNumberWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

std::size_t ScanCsiLength(const char* body) {
  std::size_t length = 0;
  while (body[length] != '\0') {
    const auto byte = static_cast<unsigned char>(body[length]);
    ++length;
    if (IsFinalByte(byte)) break;
  }
  return length;
}

std::size_t ScanCsiLength(const char* body, std::size_t available) {
  std::size_t length = 0;
  while (length < available) {
    const auto byte = static_cast<unsigned char>(body[length]);
    ++length;
    if (IsFinalByte(byte)) break;
  }
  return length;
}

std::size_t ParseDigitsCsi(const char* body, std::size_t available, CsiCommand& command) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(body);
  // The fields the cursor commands read whether given or not start at 0.
  for (int field = 0; field < kMaxCsiParameters; ++field) command.params[field] = 0;
  int count = 0;
  std::uint32_t value = 0;  // wraps modulo 2^32, as ReadCsiNumber does
  std::size_t i = 0;
  unsigned byte = 0;
  // Digits add to the field being read and ';' ends it; the first other
  // byte ends the loop. Every sequence goes through here, so the loop does
  // nothing else.
  for (;;) {
    if (i == available) return 0;
    byte = bytes[i++];
    const unsigned digit = byte - '0';
    if (digit < 10) {
      value = value * 10u + digit;
      continue;
    }
    if (byte != ';') break;
    // Fields past the SGR limit are dropped, as the general parse drops
    // them; the last one kept is only its number.
    if (count < kMaxSgrParameters) command.params[count++] = static_cast<std::int32_t>(value);
    value = 0;
  }
  if (!IsFinalByte(static_cast<unsigned char>(byte))) return 0;
  // Any byte before the final one opened a field (an empty one reads 0).
  if (i > 1 && count < kMaxSgrParameters)
    command.params[count++] = static_cast<std::int32_t>(value);
  if (byte != 'm' && count > kMaxCsiParameters) count = kMaxCsiParameters;
  command.finalByte = static_cast<char>(byte);
  command.paramCount = count;
  command.subParameters = 0;
  return i;
}

std::int32_t ReadCsiNumber(std::string_view field) {
  std::size_t i = 0;
  while (i < field.size() && IsNumberWhiteSpace(field[i])) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) {
    negative = field[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps by definition, where a signed overflow would be
  // undefined; the result is the same value modulo 2^32.
  std::uint32_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10u + static_cast<std::uint32_t>(field[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

void ParseCsiParameters(std::string_view parameterText, CsiCommand& command, int maxFields) {
  for (auto& param : command.params) param = 0;
  command.paramCount = 0;
  command.subParameters = 0;
  if (parameterText.empty()) return;

  // At least one field, and never more than there are slots for.
  const int fieldLimit = std::clamp(maxFields, 1, kMaxSgrParameters);
  // Every field but the last allowed ends at a ';' or a ':'; the last one
  // takes whatever remains and reads only up to its own first separator, so
  // extra fields are dropped. A field that follows a ':' is a sub-parameter
  // of the one before it and is marked so. Fields are a few bytes long, so
  // a plain scan beats a library search here.
  // Sub-parameters are an SGR matter (38:2:r:g:b); the five fields of the
  // other commands split at ';' alone, where a ':' just ends a number.
  const bool colonSeparates = fieldLimit > kMaxCsiParameters;
  bool followsColon = false;
  const auto store = [&](std::string_view field) {
    if (followsColon) command.subParameters |= 1u << command.paramCount;
    command.params[command.paramCount++] = ReadCsiNumber(field);
  };
  std::size_t fieldStart = 0;
  for (std::size_t i = 0; i < parameterText.size() && command.paramCount < fieldLimit - 1; ++i) {
    const char separator = parameterText[i];
    if (separator != ';' && !(separator == ':' && colonSeparates)) continue;
    store(parameterText.substr(fieldStart, i - fieldStart));
    followsColon = separator == ':';
    fieldStart = i + 1;
  }
  store(parameterText.substr(fieldStart));
}

void CsiBodyReader::FieldSplit::Start(std::int32_t* slots, int fieldLimit, bool colon) {
  limit = fieldLimit;
  colonSeparates = colon;
  params = slots;
  count = 0;
  subParameters = 0;
  followsColon = false;
  phase = Phase::Leading;
  negative = false;
  value = 0;
}

void CsiBodyReader::FieldSplit::StoreField() {
  if (followsColon) subParameters |= 1u << count;
  params[count++] = static_cast<std::int32_t>(negative ? 0u - value : value);
}

void CsiBodyReader::FieldSplit::Take(unsigned char byte) {
  // Every field but the last allowed ends at a separator; the last one
  // reads its number up to the first byte that is not part of it.
  if (count < limit - 1 && (byte == ';' || (byte == ':' && colonSeparates))) {
    StoreField();
    followsColon = byte == ':';
    phase = Phase::Leading;
    negative = false;
    value = 0;
    return;
  }
  const unsigned digit = byte - static_cast<unsigned>('0');
  switch (phase) {
    case Phase::Leading:
      if (IsNumberWhiteSpace(static_cast<char>(byte))) return;
      if (byte == '+' || byte == '-') {
        negative = byte == '-';
        phase = Phase::Digits;
        return;
      }
      [[fallthrough]];
    case Phase::Digits:
      if (digit < 10) {
        value = value * 10u + digit;
        phase = Phase::Digits;
      } else {
        phase = Phase::Stopped;
      }
      return;
    case Phase::Stopped:
      return;
  }
}

void CsiBodyReader::Start() {
  for (int field = 0; field < kMaxCsiParameters; ++field) {
    command.params[field] = 0;
    fiveFields[field] = 0;
  }
  sgrSplit.Start(command.params, kMaxSgrParameters, true);
  otherSplit.Start(fiveFields, kMaxCsiParameters, false);
  holding = false;
  anyParameterText = false;
  ended = false;
  length = 0;
}

void CsiBodyReader::TakeParameterByte(unsigned char byte) {
  anyParameterText = true;
  sgrSplit.Take(byte);
  otherSplit.Take(byte);
}

std::size_t CsiBodyReader::Read(const char* bytes, std::size_t available) {
  const auto* at = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t i = 0;
  for (; i < available && !ended; ++i) {
    const unsigned char byte = at[i];
    if (IsFinalByte(byte)) {
      if (holding) TakeParameterByte(held);
      holding = false;
      Finish(static_cast<char>(byte));
      ++i;
      break;
    }
    if (holding) TakeParameterByte(held);
    held = byte;
    holding = true;
    if (sgrSplit.phase == FieldSplit::Phase::Digits &&
        otherSplit.phase == FieldSplit::Phase::Digits) {
      // A run of digits only carries on the numbers both splits are
      // reading: each digit held back is added as the next one comes.
      // Read into locals: the bytes may alias the reader as far as the
      // compiler knows, which would keep the numbers in memory.
      std::uint32_t sgrValue = sgrSplit.value;
      std::uint32_t otherValue = otherSplit.value;
      unsigned char last = held;
      std::size_t next = i + 1;
      while (next < available && static_cast<unsigned>(at[next] - '0') < 10 &&
             static_cast<unsigned>(last - '0') < 10) {
        const unsigned digit = static_cast<unsigned>(last - '0');
        sgrValue = sgrValue * 10u + digit;
        otherValue = otherValue * 10u + digit;
        last = at[next];
        ++next;
      }
      sgrSplit.value = sgrValue;
      otherSplit.value = otherValue;
      held = last;
      i = next - 1;
    } else if (sgrSplit.Settled() && otherSplit.Settled()) {
      // No field can change any more: only the final byte is still
      // wanted, and the last byte before it in case the input ends first.
      std::size_t next = i + 1;
      while (next < available && !IsFinalByte(at[next])) ++next;
      if (next > i + 1) held = at[next - 1];
      i = next - 1;
    }
  }
  length += i;
  return i;
}

void CsiBodyReader::EndWithoutFinalByte() {
  holding = false;
  Finish(static_cast<char>(held));
}

void CsiBodyReader::Finish(char finalByte) {
  ended = true;
  command.finalByte = finalByte;
  // An empty parameter text has no field; any other has at least one, the
  // last one read ending with the text.
  if (anyParameterText) {
    sgrSplit.StoreField();
    otherSplit.StoreField();
  }
  if (finalByte == 'm') {
    command.paramCount = sgrSplit.count;
    command.subParameters = sgrSplit.subParameters;
    return;
  }
  for (int field = 0; field < kMaxCsiParameters; ++field) command.params[field] = fiveFields[field];
  command.paramCount = otherSplit.count;
  command.subParameters = 0;
}

}  // namespace tintrove
