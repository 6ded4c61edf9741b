// Runs a program in a pseudo console and reads back what its console
// buffer holds when it has ended: the Windows twin of running the program
// in a pseudo-terminal and reading a terminal emulator's screen.
//
//   pseudo_console_runner [--size COLUMNS ROWS] [--cells FILE] [--timeout MILLISECONDS]
//                         [--stdin FILE] [--key MILLISECONDS HEXBYTES]...
//                         -- PROGRAM [ARGUMENT...]
//
// The runner makes a pseudo console (CreatePseudoConsole) and starts itself
// inside it as the helper, which starts PROGRAM with the console's CONIN$
// and CONOUT$ as its standard handles (with --stdin, that file as its
// standard input instead), waits for it, and writes the console buffer
// (ReadConsoleOutputW) and the cursor to FILE. Each --key writes its bytes
// (a terminal's key sequences: 1b for ESC, 1b5b42 for Down, 1b5b367e for
// Page Down) into the console's input after the given pause. The runner
// reads the console's output the whole time so that the console never
// blocks on it. A run that fails before PROGRAM starts is made again, up
// to three times in all. Its exit code is PROGRAM's; 100 and up are its own
// failures, each its own code so that a failed run says where it failed:
// bad arguments 100, no pseudo console 101, the helper not started 102,
// the program did not end in time 103, the program could not be started
// 104, the helper found no console handles 105, the buffer could not be
// read 106, the cells file could not be written 107, the --stdin file
// could not be opened 108.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kBadArguments = 100;
constexpr int kNoPseudoConsole = 101;
constexpr int kNoHelper = 102;
constexpr int kTimedOut = 103;
constexpr int kNotStarted = 104;
constexpr int kNoConsoleHandles = 105;
constexpr int kBufferUnreadable = 106;
constexpr int kCellsNotWritten = 107;
constexpr int kNoStandardInput = 108;

struct Key {
  DWORD pause = 0;
  std::string bytes;
};

struct Options {
  bool inside = false;
  short columns = 80;
  short rows = 25;
  std::wstring cells;
  std::wstring standardInput;
  DWORD timeout = 30000;
  std::vector<Key> keys;
  std::vector<std::wstring> program;
};

std::string FromHex(const std::wstring& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<char>(std::wcstoul(hex.substr(i, 2).c_str(), nullptr, 16)));
  }
  return bytes;
}

bool Parse(int argc, wchar_t** argv, Options& options) {
  int i = 1;
  for (; i < argc; ++i) {
    const std::wstring word = argv[i];
    if (word == L"--") {
      ++i;
      break;
    }
    if (word == L"--inside") {
      options.inside = true;
    } else if (word == L"--size" && i + 2 < argc) {
      options.columns = static_cast<short>(_wtoi(argv[++i]));
      options.rows = static_cast<short>(_wtoi(argv[++i]));
    } else if (word == L"--timeout" && i + 1 < argc) {
      options.timeout = static_cast<DWORD>(_wtoi(argv[++i]));
    } else if (word == L"--cells" && i + 1 < argc) {
      options.cells = argv[++i];
    } else if (word == L"--stdin" && i + 1 < argc) {
      options.standardInput = argv[++i];
    } else if (word == L"--key" && i + 2 < argc) {
      Key key;
      key.pause = static_cast<DWORD>(_wtoi(argv[++i]));
      key.bytes = FromHex(argv[++i]);
      options.keys.push_back(key);
    } else {
      return false;
    }
  }
  for (; i < argc; ++i) options.program.push_back(argv[i]);
  return !options.program.empty();
}

// One argument as the runtime's command-line parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  quoted.append(backslashes * 2, L'\\');
  return quoted + L"\"";
}

std::wstring CommandLine(const std::vector<std::wstring>& words) {
  std::wstring line;
  for (const std::wstring& word : words) {
    if (!line.empty()) line += L' ';
    line += Quoted(word);
  }
  return line;
}

HANDLE OpenConsole(const wchar_t* name) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                     &inherit, OPEN_EXISTING, 0, nullptr);
}

HANDLE OpenForReading(const std::wstring& path) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, &inherit, OPEN_EXISTING, 0,
                     nullptr);
}

// Every cell as "glyph/attribute" in hexadecimal, a row a line, after a
// line with the size and one with the 1-based cursor. Returns 0, or the
// runner's code for what failed.
int WriteCells(const std::wstring& path, HANDLE output) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleScreenBufferInfo(output, &info)) return kBufferUnreadable;
  const SHORT columns = info.dwSize.X;
  const SHORT rows = info.dwSize.Y;
  std::vector<CHAR_INFO> cells(static_cast<std::size_t>(columns) * rows);
  SMALL_RECT region{0, 0, static_cast<SHORT>(columns - 1), static_cast<SHORT>(rows - 1)};
  if (!ReadConsoleOutputW(output, cells.data(), COORD{columns, rows}, COORD{0, 0}, &region)) {
    return kBufferUnreadable;
  }
  FILE* file = _wfopen(path.c_str(), L"wb");
  if (!file) return kCellsNotWritten;
  std::fprintf(file, "size %d %d\ncursor %d %d\n", columns, rows, info.dwCursorPosition.X + 1,
               info.dwCursorPosition.Y + 1);
  for (SHORT row = 0; row < rows; ++row) {
    for (SHORT column = 0; column < columns; ++column) {
      const CHAR_INFO& cell = cells[static_cast<std::size_t>(row) * columns + column];
      std::fprintf(file, "%s%04X/%02X", column ? " " : "",
                   static_cast<unsigned>(static_cast<wchar_t>(cell.Char.UnicodeChar)),
                   static_cast<unsigned>(cell.Attributes & 0xFF));
    }
    std::fputc('\n', file);
  }
  return std::fclose(file) == 0 ? 0 : kCellsNotWritten;
}

// Inside the pseudo console: the program on the console's own handles.
int RunInside(const Options& options) {
  HANDLE input = OpenConsole(L"CONIN$");
  HANDLE output = OpenConsole(L"CONOUT$");
  if (input == INVALID_HANDLE_VALUE || output == INVALID_HANDLE_VALUE) return kNoConsoleHandles;
  HANDLE standardInput = input;
  if (!options.standardInput.empty()) {
    standardInput = OpenForReading(options.standardInput);
    if (standardInput == INVALID_HANDLE_VALUE) return kNoStandardInput;
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = standardInput;
  startup.hStdOutput = output;
  startup.hStdError = output;
  PROCESS_INFORMATION process{};
  std::wstring line = CommandLine(options.program);
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                      &process)) {
    std::fwprintf(stderr, L"pseudo_console_runner: cannot start %ls (%lu)\n", line.c_str(),
                  GetLastError());
    return kNotStarted;
  }
  CloseHandle(process.hThread);
  if (WaitForSingleObject(process.hProcess, options.timeout) != WAIT_OBJECT_0) {
    TerminateProcess(process.hProcess, kTimedOut);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return kTimedOut;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  if (!options.cells.empty()) {
    if (const int failure = WriteCells(options.cells, output)) return failure;
  }
  return static_cast<int>(code);
}

// Outside: the pseudo console, the helper in it, the keys and the drain.
int RunOutside(const Options& options) {
  HANDLE inputRead = nullptr;
  HANDLE inputWrite = nullptr;
  HANDLE outputRead = nullptr;
  HANDLE outputWrite = nullptr;
  if (!CreatePipe(&inputRead, &inputWrite, nullptr, 0) ||
      !CreatePipe(&outputRead, &outputWrite, nullptr, 0)) {
    std::fwprintf(stderr, L"pseudo_console_runner: no pipes (%lu)\n", GetLastError());
    return kNoPseudoConsole;
  }
  HPCON console = nullptr;
  const HRESULT made = CreatePseudoConsole(COORD{options.columns, options.rows}, inputRead,
                                           outputWrite, 0, &console);
  if (FAILED(made)) {
    std::fwprintf(stderr, L"pseudo_console_runner: no pseudo console (0x%08lx, %lu)\n",
                  static_cast<unsigned long>(made), GetLastError());
    for (HANDLE pipe : {inputRead, inputWrite, outputRead, outputWrite}) CloseHandle(pipe);
    return kNoPseudoConsole;
  }
  CloseHandle(inputRead);
  CloseHandle(outputWrite);
  // What the console sends out goes nowhere, but it must be read.
  std::thread drain([outputRead] {
    char chunk[4096];
    DWORD count = 0;
    while (ReadFile(outputRead, chunk, sizeof chunk, &count, nullptr) && count > 0) {
    }
  });

  SIZE_T size = 0;
  InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
  std::vector<char> attributes(size);
  auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(attributes.data());
  InitializeProcThreadAttributeList(list, 1, 0, &size);
  UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_PSEUDOCONSOLE, console, sizeof console,
                            nullptr, nullptr);
  STARTUPINFOEXW startup{};
  startup.StartupInfo.cb = sizeof startup;
  startup.lpAttributeList = list;
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::vector<std::wstring> words = {self, L"--inside"};
  words.push_back(L"--timeout");
  words.push_back(std::to_wstring(options.timeout));
  if (!options.cells.empty()) {
    words.push_back(L"--cells");
    words.push_back(options.cells);
  }
  if (!options.standardInput.empty()) {
    words.push_back(L"--stdin");
    words.push_back(options.standardInput);
  }
  words.push_back(L"--");
  words.insert(words.end(), options.program.begin(), options.program.end());
  std::wstring line = CommandLine(words);
  PROCESS_INFORMATION helper{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, EXTENDED_STARTUPINFO_PRESENT,
                      nullptr, nullptr, &startup.StartupInfo, &helper)) {
    std::fwprintf(stderr, L"pseudo_console_runner: cannot start the helper (%lu)\n",
                  GetLastError());
    ClosePseudoConsole(console);
    drain.join();
    CloseHandle(outputRead);
    CloseHandle(inputWrite);
    DeleteProcThreadAttributeList(list);
    return kNoHelper;
  }
  CloseHandle(helper.hThread);
  for (const Key& key : options.keys) {
    if (WaitForSingleObject(helper.hProcess, key.pause) == WAIT_OBJECT_0) break;
    DWORD written = 0;
    WriteFile(inputWrite, key.bytes.data(), static_cast<DWORD>(key.bytes.size()), &written,
              nullptr);
  }
  DWORD code = kTimedOut;
  if (WaitForSingleObject(helper.hProcess, options.timeout + 5000) == WAIT_OBJECT_0) {
    GetExitCodeProcess(helper.hProcess, &code);
  } else {
    TerminateProcess(helper.hProcess, kTimedOut);
  }
  CloseHandle(helper.hProcess);
  CloseHandle(inputWrite);
  ClosePseudoConsole(console);
  drain.join();
  CloseHandle(outputRead);
  DeleteProcThreadAttributeList(list);
  return static_cast<int>(code);
}

// Whether the run failed before the program was started: the pseudo
// console, the helper in it or the helper's console handles. Under Wine,
// on a loaded machine, starting the helper in a new pseudo console now and
// then fails with ERROR_INTERNAL_ERROR (1359), and once CreatePseudoConsole
// itself failed: Wine's console host is a process of its own, started on
// demand. Such a run says nothing about the program and is made again.
bool FailedBeforeTheProgram(int code) {
  return code == kNoPseudoConsole || code == kNoHelper || code == kNoConsoleHandles;
}

constexpr int kAttempts = 3;

// Runs outside, again when the run failed before the program started,
// each failure named on standard error.
int RunOutsideWithRetries(const Options& options) {
  int code = RunOutside(options);
  for (int attempt = 2; attempt <= kAttempts && FailedBeforeTheProgram(code); ++attempt) {
    std::fwprintf(stderr, L"pseudo_console_runner: start-up failure %d, attempt %d of %d\n", code,
                  attempt, kAttempts);
    Sleep(1000);
    code = RunOutside(options);
  }
  return code;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  Options options;
  if (!Parse(argc, argv, options)) {
    std::fwprintf(stderr,
                  L"usage: pseudo_console_runner [--size C R] [--cells FILE] [--timeout MS] "
                  L"[--stdin FILE] [--key MS HEX]... -- PROGRAM [ARGUMENT...]\n");
    return kBadArguments;
  }
  return options.inside ? RunInside(options) : RunOutsideWithRetries(options);
}
