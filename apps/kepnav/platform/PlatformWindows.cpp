// The Windows part of the platform layer: LoadLibrary / GetProcAddress, the module's file name,
// the C runtime's _wopen, CreateProcessW with a pipe; every name through the wide calls, as UTF-8
// inside kepnav.
#include "LoadedLibrary.h"
#include "Platform.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace kepnav {
namespace {

std::wstring Wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

std::string LastSystemError() {
  const DWORD code = GetLastError();
  // The system's words in UTF-8, as everything kepnav writes; the narrow call would give them in
  // the code page.
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::string message = length ? Utf8(std::wstring(text, length)) : std::string();
  LocalFree(text);
  // The texts are written for inserts that are not given here ("Bad EXE format for %1").
  for (std::size_t at = message.find("%1"); at != std::string::npos; at = message.find("%1"))
    message.replace(at, 2, "this file");
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return "system error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

/// One word of a command line as the C runtime of the child splits it again (UTF-8 here, made
/// wide with the whole line).
std::string CommandLineWord(const std::string& word) {
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes are literal unless they stand before a quote.
    out.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}

/// Starts `program` with `args`, its standard input `input` and its output and errors this
/// program's, through the wide call: the narrow one reads the command line in the code page,
/// which has no letter for most names. The caller closes the process's handle; null when it did
/// not start.
HANDLE StartChild(const std::string& program, const std::vector<std::string>& args, HANDLE input) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = input;
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  std::string line = CommandLineWord(program);
  for (const std::string& a : args) line += " " + CommandLineWord(a);
  std::wstring wideLine = Wide(line);
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, wideLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &child))
    return nullptr;
  CloseHandle(child.hThread);
  return child.hProcess;
}

/// Waits for a started child to end and closes its handle: its exit status, -1 when the wait
/// failed.
int WaitForChild(HANDLE process) {
  int result = -1;
  DWORD status = 0;
  if (WaitForSingleObject(process, INFINITE) == WAIT_OBJECT_0 &&
      GetExitCodeProcess(process, &status))
    result = static_cast<int>(status);
  CloseHandle(process);
  return result;
}

}  // namespace

void* LoadedLibrary::SystemOpen(const std::string& path, std::string& error) {
  // The loader wants an absolute path with backslashes for the flags below: the DLL's own folder
  // supplies its dependencies (as $ORIGIN does elsewhere), and so does the program's folder,
  // where the libraries of an install lie.
  std::error_code ec;
  std::filesystem::path file = std::filesystem::absolute(PathFromUtf8(path), ec);
  if (ec) file = PathFromUtf8(path);
  file.make_preferred();
  // A missing dependency is an error to report, not a box of the system's to click away.
  DWORD previousMode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previousMode);
  HMODULE handle = LoadLibraryExW(
      file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (!handle) {
    const bool missing = GetLastError() == ERROR_MOD_NOT_FOUND;
    error = LastSystemError();
    // The file itself is there (checked by callers that say so); what is missing is one it needs.
    if (missing)
      error +=
          " (a DLL that it needs is neither beside it nor beside the program nor in "
          "the system's folders)";
  }
  SetThreadErrorMode(previousMode, nullptr);
  return reinterpret_cast<void*>(handle);
}

void* LoadedLibrary::SystemSymbol(void* handle, const char* name, std::string& error) {
  void* address = reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
  if (!address) error = LastSystemError();
  return address;
}

void LoadedLibrary::SystemClose(void* handle) { FreeLibrary(static_cast<HMODULE>(handle)); }

std::filesystem::path PathFromUtf8(const std::string& text) {
  return std::filesystem::path(Wide(text));
}

std::string Utf8FromPath(const std::filesystem::path& path) { return Utf8(path.wstring()); }

std::vector<std::string> CommandLineWords(int argc, char** argv) {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (words == nullptr) return {argv, argv + argc};
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i) texts.push_back(Utf8(words[i]));
  LocalFree(words);
  return texts;
}

namespace {
UINT g_consoleCodePage = 0;  // the console's before, given back at the end: the console is shared
void GiveBackTheConsoleCodePage() { SetConsoleOutputCP(g_consoleCodePage); }
}  // namespace

void ShowUtf8OnTheConsole() {
  g_consoleCodePage = GetConsoleOutputCP();  // 0 when there is no console: nothing to do
  if (g_consoleCodePage == 0 || g_consoleCodePage == CP_UTF8) return;
  if (SetConsoleOutputCP(CP_UTF8)) std::atexit(GiveBackTheConsoleCodePage);
}

std::filesystem::path RunningProgram() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) return std::filesystem::path(name.substr(0, length));
    name.resize(name.size() * 2);
  }
}

OpenedInput OpenRegularFile(const std::string& path) {
  // Looked at before opening: the runtime does not open a directory, and a pipe would wait.
  OpenedInput opened;
  // Wide calls: the narrow ones read the path in the code page, not as the UTF-8 it is.
  const std::wstring wide = Wide(path);
  struct _stat64 status {};
  if (::_wstat64(wide.c_str(), &status) != 0) {
    opened.verb = "cannot open";
    opened.reason = std::strerror(errno);
    return opened;
  }
  const unsigned type = status.st_mode & _S_IFMT;
  if (type != _S_IFREG) {
    opened.verb = "cannot read";
    opened.reason = type == _S_IFDIR   ? "not a regular file (a directory)"
                    : type == _S_IFIFO ? "not a regular file (a pipe)"
                    : type == _S_IFCHR ? "not a regular file (a character device)"
                                       : "not a regular file (not a file of data)";
    return opened;
  }
  // Binary: the text mode would drop the CR of each line end and stop at the first Ctrl-Z.
  opened.fd = ::_wopen(wide.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
  if (opened.fd < 0) {
    opened.verb = "cannot open";
    opened.reason = std::strerror(errno);
    return opened;
  }
  opened.sizeHint = static_cast<std::uintmax_t>(std::max<__int64>(status.st_size, 0));
  return opened;
}

ChildResult RunWithInput(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return {};
  SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);  // the child gets the reading end only
  const HANDLE child = StartChild(program, args, readEnd);
  CloseHandle(readEnd);
  if (child == nullptr) {
    CloseHandle(writeEnd);
    return {};
  }
  std::size_t written = 0;
  while (written < input.size()) {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(input.size() - written, 1 << 16));
    if (!WriteFile(writeEnd, input.data() + written, chunk, &n, nullptr) || n == 0) break;
    written += n;
  }
  CloseHandle(writeEnd);
  return ChildResult{true, WaitForChild(child)};
}

std::vector<ChildResult> RunAllAtOnce(const std::string& program,
                                      const std::vector<std::vector<std::string>>& args,
                                      int& stopSignal, const ChildWatch& watch) {
  // A console's Ctrl+C reaches every process attached to it, the jobs too: nothing to pass on.
  stopSignal = 0;
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE nothing = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                               OPEN_EXISTING, 0, nullptr);
  std::vector<ChildResult> results(args.size());
  std::vector<HANDLE> processes(args.size(), nullptr);
  // With a watch, each child's input is a pipe of its own; only its reading end is inherited.
  std::vector<HANDLE> inputs(args.size(), nullptr);
  for (std::size_t i = 0; i < args.size(); ++i) {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (watch && CreatePipe(&readEnd, &writeEnd, &inherited, 0))
      SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    processes[i] = StartChild(program, args[i], readEnd ? readEnd : nothing);
    results[i].started = processes[i] != nullptr;
    if (readEnd) CloseHandle(readEnd);
    if (writeEnd && processes[i])
      inputs[i] = writeEnd;
    else if (writeEnd)
      CloseHandle(writeEnd);
  }
  if (watch) {
    const ChildSay say = [&inputs](std::size_t child, char word) {
      if (child >= inputs.size() || inputs[child] == nullptr) return;
      DWORD written = 0;
      WriteFile(inputs[child], &word, 1, &written, nullptr);
      CloseHandle(inputs[child]);
      inputs[child] = nullptr;
    };
    std::vector<bool> ended(args.size());
    for (bool all = false; !all;) {
      all = true;
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (!ended[i])
          ended[i] =
              processes[i] == nullptr || WaitForSingleObject(processes[i], 0) == WAIT_OBJECT_0;
        all = all && ended[i];
      }
      watch(ended, say);
      if (!all) Sleep(2);
    }
    for (HANDLE& input : inputs)
      if (input) CloseHandle(input);
  }
  for (std::size_t i = 0; i < args.size(); ++i)
    if (processes[i] != nullptr) results[i].status = WaitForChild(processes[i]);
  if (nothing != INVALID_HANDLE_VALUE) CloseHandle(nothing);
  return results;
}

bool CanRunCopies() { return false; }  // no fork: a job is a started program

std::vector<ChildResult> RunAllCopies(std::size_t, const std::function<int(std::size_t)>&,
                                      int& stopSignal, const ChildWatch&) {
  stopSignal = 0;
  return {};
}

void EndBySignal(int) {}  // no stop signal is ever passed on here (RunAllAtOnce)

namespace {

void (*g_reportFault)(int) = nullptr;
volatile LONG g_faulted = 0;

void ReportOnce(int signal) {
  if (InterlockedExchange(&g_faulted, 1) == 0 && g_reportFault) g_reportFault(signal);
}

/// A system exception that nothing handled, as the signal that stands for it.
LONG WINAPI OnUnhandledException(EXCEPTION_POINTERS* exception) {
  int signal = SIGSEGV;
  switch (exception->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_OVERFLOW:
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_FLT_INVALID_OPERATION:
      signal = SIGFPE;
      break;
    case EXCEPTION_ILLEGAL_INSTRUCTION:
    case EXCEPTION_PRIV_INSTRUCTION:
      signal = SIGILL;
      break;
    default:
      break;
  }
  ReportOnce(signal);
  return EXCEPTION_CONTINUE_SEARCH;  // the system ends the program as it would have
}

void OnAbort(int) {
  ReportOnce(SIGABRT);
  _exit(3);  // abort's own status
}

}  // namespace

void OnFault(void (*report)(int signal)) {
  g_reportFault = report;
  SetUnhandledExceptionFilter(OnUnhandledException);
  // Some room left for the filter after a stack overflow.
  ULONG reserve = 64 * 1024;
  SetThreadStackGuarantee(&reserve);
  std::signal(SIGABRT, OnAbort);
}

void WriteToStandardStream(int stream, const char* data, std::size_t size) {
  const int fd = stream == 2 ? 2 : 1;
  while (size > 0) {
    const int n = _write(fd, data, static_cast<unsigned>(std::min<std::size_t>(size, 1 << 20)));
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

bool RedirectStandardStreams(const std::string& outFile, const std::string& errFile) {
  const auto redirect = [](const std::string& file, int to) {
    const int fd =
        _wopen(Wide(file).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    const bool done = _dup2(fd, to) == 0;
    _close(fd);
    return done;
  };
  return redirect(outFile, 1) && redirect(errFile, 2);
}

void IgnoreBrokenPipes() {}  // a write to a closed pipe fails with an error here, no signal

}  // namespace kepnav
