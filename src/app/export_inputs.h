#pragma once
// "/EXPORT": each input's whole picture written out instead of shown, as
// UTF-8 ANSI text or an HTML page, into files or onto standard output. It
// works in pipes, scripts and CI: nothing waits for a key, nothing asks the
// terminal anything and its modes are left alone.
//
// Where the exports go ("/OUTPUT PATH"): into PATH when it is an existing
// folder or ends with a separator, as "<name><extension>"; into the file
// PATH when the command line names exactly one file; otherwise into the
// folder PATH, made when missing. "-" is standard output (UTF-8 for any
// number of inputs, HTML for one). Without "/OUTPUT" a file's export goes
// beside it ("art.ans" gives "art.ans.utf8"), standard input's onto
// standard output. Two exports that would take one name in one folder do
// not: the later gets "-2", "-3", ... before its extension. An output that
// is one of the inputs is refused before anything is written.
#include "config/run_settings.h"

namespace tintrove {

// Runs the export and returns the run's exit code: 0, 1 for a request that
// cannot be carried out as asked (nothing is written then), or the first
// failure's code (2 an input missing or unreadable, 3 empty or too large,
// 4 an export that could not be written; the others go on).
int ExportInputs(const RunSettings& settings);

}  // namespace tintrove
