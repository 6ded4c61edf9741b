#pragma once
// A write to standard output that fails (a full disk, a closed output, a
// terminal gone) ends the run: "Error: Cannot write output: <reason>" on
// standard error, the terminal put back by the exit handlers, and exit
// code 4. Output that cannot be delivered is never reported as success.
namespace tintrove {

inline constexpr int kOutputFailedExitCode = 4;

// Reports the failed write (`error` is the errno value) and ends the
// process with kOutputFailedExitCode. Called while the process is already
// exiting (a flush by an exit handler) it reports and returns, since exit
// cannot be called twice. Writes after it are dropped.
void EndRunForFailedOutput(int error);

// True once a write has failed: nothing more is sent.
bool OutputHasFailed();

// From here on the process is exiting (called by the first exit handler
// that may write).
void NoteProcessExiting();

// The line end of the program's own lines on standard error: CR LF while
// it is the painted terminal, whose output processing is then off (see
// TerminalSession::ErrorLineEnd); LF until set.
void SetErrorLineEnd(const char* lineEnd);
const char* ErrorLineEnd();

}  // namespace tintrove
