#include "CrashReport.h"

#include "Platform.h"
#include "Quoting.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>

namespace kepnav {
namespace {

std::atomic<const RunningNow*> g_running{nullptr};
std::atomic<CrashForm> g_form{CrashForm::Plain};
std::atomic<bool> g_installed{false};
std::atomic_flag g_reported = ATOMIC_FLAG_INIT;
// What std::terminate was called for, kept where the fault handler can read it.
char g_terminateWhat[512];
bool g_terminated = false;

/// Collects a message in a buffer of its own and writes it to a standard stream in pieces:
/// nothing allocates, nothing locks.
class SafeWriter {
 public:
  explicit SafeWriter(int stream) : _stream(stream) {}
  SafeWriter(const SafeWriter&) = delete;
  SafeWriter& operator=(const SafeWriter&) = delete;
  ~SafeWriter() { Flush(); }

  SafeWriter& operator<<(char c) {
    if (_size == sizeof _buffer) Flush();
    _buffer[_size++] = c;
    return *this;
  }
  SafeWriter& operator<<(std::string_view text) {
    for (const char c : text) *this << c;
    return *this;
  }
  SafeWriter& operator<<(int number) {
    char digits[12];
    int count = 0;
    unsigned value =
        number < 0 ? 0u - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    do {
      digits[count++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value > 0);
    if (number < 0) *this << '-';
    while (count > 0) *this << digits[--count];
    return *this;
  }
  /// As a transcript shows a name: escaped when it holds a control or a byte that is no UTF-8.
  void Printable(std::string_view text) {
    if (!HoldsUnprintable(text)) {
      *this << text;
      return;
    }
    EscapeInto(text, [this](char c) { *this << c; });
  }
  /// As a JSON string's contents, bytes that are no UTF-8 replaced, as the JSON transcript does.
  void Json(std::string_view text) {
    constexpr const char* kHex = "0123456789abcdef";
    for (std::size_t i = 0; i < text.size();) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte >= 0x80) {
        const std::size_t length = Utf8SequenceAt(text, i);
        if (length == 0) {
          *this << std::string_view("\xEF\xBF\xBD");
          ++i;
        } else {
          *this << text.substr(i, length);
          i += length;
        }
        continue;
      }
      if (byte == '"' || byte == '\\') {
        *this << '\\' << static_cast<char>(byte);
      } else if (byte == '\n') {
        *this << std::string_view("\\n");
      } else if (byte < 0x20) {
        *this << std::string_view("\\u00") << kHex[byte >> 4] << kHex[byte & 0xF];
      } else {
        *this << static_cast<char>(byte);
      }
      ++i;
    }
  }
  void Flush() {
    WriteToStandardStream(_stream, _buffer, _size);
    _size = 0;
  }

 private:
  int _stream;
  std::size_t _size = 0;
  char _buffer[1024];
};

/// The reason, as both streams tell it.
void WriteReason(SafeWriter& out, int signal) {
  if (signal == 0) {
    out << std::string_view("std::terminate (") << std::string_view(g_terminateWhat) << ')';
    return;
  }
  out << std::string_view("signal ") << std::string_view(SignalName(signal))
      << std::string_view(" (") << std::string_view(SignalMeaning(signal)) << ')';
}

/// What ran, as a sentence of the error stream (the file first when there is one).
void WriteWhat(SafeWriter& out, const RunningNow* running) {
  if (running == nullptr) {
    out << std::string_view("kepnav crashed");
    return;
  }
  switch (running->kind) {
    case RunningNow::Kind::Line:
      out.Printable(running->file);
      out << ':' << running->line << std::string_view(": the line \"");
      out.Printable(running->text);
      out << std::string_view("\" crashed kepnav");
      return;
    case RunningNow::Kind::Registration:
      out << std::string_view("the plugin ");
      out.Printable(running->file);
      out << std::string_view(" crashed kepnav in its registration");
      return;
    case RunningNow::Kind::Session:
      out.Printable(running->file);
      out << std::string_view(
          ": kepnav crashed at the start or the end of the session, outside "
          "any line");
      return;
  }
}

void Report(int signal) {
  if (g_reported.test_and_set()) return;
  const RunningNow* running = g_running.load();
  {
    SafeWriter out(1);
    if (g_form.load() == CrashForm::Json) {
      out << std::string_view(R"({"event":"crash","file":")");
      if (running) out.Json(running->file);
      out << std::string_view(R"(","line":)") << (running ? running->line : 0)
          << std::string_view(R"(,"text":")");
      if (running == nullptr)
        out.Json("kepnav crashed");
      else if (running->kind == RunningNow::Kind::Line)
        out.Json(running->text);
      else
        out.Json(running->kind == RunningNow::Kind::Registration ? "the plugin's registration"
                                                                 : "the start or the end of the "
                                                                   "session");
      out << std::string_view(R"(","reason":")");
      // A signal's words are plain ASCII; an exception's text may hold anything.
      if (signal == 0) {
        out.Json("std::terminate (");
        out.Json(g_terminateWhat);
        out.Json(")");
      } else {
        WriteReason(out, signal);
      }
      out << std::string_view("\"}\n");
    } else if (running && running->kind == RunningNow::Kind::Line) {
      out.Printable(running->file);
      out << ':' << running->line << std::string_view(": ") << running->text
          << std::string_view("  CRASHED: ");
      WriteReason(out, signal);
      out << '\n';
    } else {
      out << std::string_view("kepnav: ");
      WriteWhat(out, running);
      out << std::string_view(": ");
      WriteReason(out, signal);
      out << '\n';
    }
  }
  SafeWriter err(2);
  err << std::string_view("kepnav: ");
  WriteWhat(err, running);
  err << std::string_view(": ");
  WriteReason(err, signal);
  err << '\n';
}

/// Keeps the text of an exception (or why there is none) for the report.
void KeepTerminateWhat(const char* first, const char* second) {
  std::size_t size = 0;
  for (const char* part : {first, second})
    for (; part && *part && size + 1 < sizeof g_terminateWhat; ++part)
      g_terminateWhat[size++] = *part;
  g_terminateWhat[size] = '\0';
}

[[noreturn]] void OnTerminate() {
  if (!g_terminated) {
    g_terminated = true;
    // The exception being handled, if any, is what std::terminate was called for: thrown where
    // none may be (out of a destructor, a noexcept function) or never caught.
    try {
      if (const std::exception_ptr thrown = std::current_exception())
        std::rethrow_exception(thrown);
      KeepTerminateWhat("called with no exception", nullptr);
    } catch (const std::exception& e) {
      KeepTerminateWhat("an exception where none may be thrown, as out of a destructor: ",
                        e.what());
    } catch (...) {
      KeepTerminateWhat(
          "an exception where none may be thrown, as out of a destructor, of a type "
          "that is no std::exception",
          nullptr);
    }
    Report(0);
  }
  std::abort();
}

void ReportFault(int signal) { Report(signal); }

}  // namespace

void InstallCrashReport(CrashForm form) {
  g_form.store(form);
  if (g_installed.exchange(true)) return;
  OnFault(ReportFault);
  std::set_terminate(OnTerminate);
}

RunningNow::RunningNow(Kind kind_, std::string_view file_, int line_, std::string_view text_)
    : kind(kind_), file(file_), line(line_), text(text_), _before(g_running.load()) {
  g_running.store(this);
}

RunningNow::~RunningNow() { g_running.store(_before); }

}  // namespace kepnav
