// The names and meanings of the signals, one table for every system: a system that lacks a
// signal leaves its row out.
#include "Platform.h"

#include <csignal>

namespace kepnav {
namespace {

struct SignalText {
  int signal;
  const char* name;
  const char* meaning;
};

// Constants only: a signal handler reads this table.
constexpr SignalText kSignals[] = {
    {SIGSEGV, "SIGSEGV", "an invalid memory access"},
#ifdef SIGBUS
    {SIGBUS, "SIGBUS", "a misaligned or missing memory access"},
#endif
    {SIGFPE, "SIGFPE", "an arithmetic fault"},
    {SIGILL, "SIGILL", "an illegal instruction"},
    {SIGABRT, "SIGABRT", "an abort: a failed assertion or std::abort"},
#ifdef SIGTRAP
    {SIGTRAP, "SIGTRAP", "a trap"},
#endif
#ifdef SIGSYS
    {SIGSYS, "SIGSYS", "a bad system call"},
#endif
    {SIGTERM, "SIGTERM", "asked to end"},
    {SIGINT, "SIGINT", "interrupted"},
#ifdef SIGHUP
    {SIGHUP, "SIGHUP", "its terminal went"},
#endif
#ifdef SIGQUIT
    {SIGQUIT, "SIGQUIT", "asked to quit"},
#endif
#ifdef SIGKILL
    {SIGKILL, "SIGKILL", "killed"},
#endif
#ifdef SIGPIPE
    {SIGPIPE, "SIGPIPE", "a write to a closed pipe"},
#endif
#ifdef SIGXCPU
    {SIGXCPU, "SIGXCPU", "past its processor time limit"},
#endif
#ifdef SIGXFSZ
    {SIGXFSZ, "SIGXFSZ", "past its file size limit"},
#endif
};

const SignalText* Find(int signal) {
  for (const SignalText& text : kSignals)
    if (text.signal == signal) return &text;
  return nullptr;
}

}  // namespace

const char* SignalName(int signal) {
  const SignalText* text = Find(signal);
  return text ? text->name : "signal";
}

const char* SignalMeaning(int signal) {
  const SignalText* text = Find(signal);
  return text ? text->meaning : "an unexpected signal";
}

}  // namespace kepnav
