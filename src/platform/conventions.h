#pragma once
// Where the command line's conventions differ between systems. A POSIX
// shell expands wildcards before the program starts, so every positional
// argument is an input and there is no limit to them; a switch's number is
// taken by the switch; "--" ends the switches and "-" is standard input.
// The Windows command line hands a pattern over as typed, and the program
// keeps the console's rules: at most ten positional arguments, the first
// of them the input. "-" is standard input on both: on Windows too art can
// be piped in (type art.ans | tintrove -). The help and the pager follow
// the same conventions (the program's name, shell quoting, Ctrl+C, 'q'
// closing the pager).
namespace tintrove {

#if defined(_WIN32)
inline constexpr bool kPosixConventions = false;
#else
inline constexpr bool kPosixConventions = true;
#endif

inline constexpr bool kEveryArgumentIsAnInput = kPosixConventions;
inline constexpr bool kDashIsStandardInput = true;

}  // namespace tintrove
