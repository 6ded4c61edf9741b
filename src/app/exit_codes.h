#pragma once
// The process's exit codes and the messages of the expected failures. The
// messages go to standard output; quiet mode ("/Q") silences those of codes
// 1 to 3, except the one for too many parameters.

#include "console/output_failure.h"

namespace tintrove {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFileNotSpecified = 1;
inline constexpr int kExitFileNotFound = 2;
inline constexpr int kExitFileEmpty = 3;
// Output could not be written (a full disk, a closed output): the console
// layer ends the run with this code and "Error: Cannot write output: ..."
// on standard error.
inline constexpr int kExitCannotWrite = kOutputFailedExitCode;
inline constexpr int kExitFatalException = 5;

inline constexpr const char* kUsageHint = ": use Tintrove /? for help\n";
inline constexpr const char* kTooManyParametersFormat = "Too many parameters %s";
inline constexpr const char* kFileNotSpecifiedFormat = "Error: File not specified %s";
inline constexpr const char* kNoFilesMatchingFormat = "Error: No files matching %s\n";
inline constexpr const char* kFileNotFoundFormat = "Error: File %s not found\n";
inline constexpr const char* kFileEmptyFormat = "Error: File %s is empty\n";
// A file of 2 GiB or more: the whole-file load keeps its size in 32 bits.
inline constexpr const char* kFileTooLargeFormat = "Error: File %s is too large (2 GiB or more)\n";
inline constexpr const char* kCaughtExceptionFormat = "tintrove: Caught exception after line %li\n";

}  // namespace tintrove
