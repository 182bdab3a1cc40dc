// The functions of kepnav's Python bridge (libkepnav_python), which embeds the interpreter and
// hands Python plugins to the kep package. kepnav loads the bridge only when a Python plugin is
// named, so that a start without one costs what it did; both sides include this header.
#pragma once

#include <string>

class KepnavRegistrar;

/// Starts the interpreter if need be, with `packages` (may be empty) first on its path, and
/// loads the plugin `file` afresh; false, with the file, line and reason in `error`, when it
/// cannot be read, does not compile or run, or has no register function.
using KepnavPythonLoadFunction = bool (*)(const char* file, const char* packages,
                                          std::string* error);
/// Calls register(registrar) of the plugin loaded from `file`; false, with the Python frame's
/// file and line in `error`, when it raises.
using KepnavPythonRegisterFunction = bool (*)(const char* file, KepnavRegistrar* registrar,
                                              std::string* error);
#define KEPNAV_PYTHON_LOAD_FUNCTION "KepnavPythonLoad"
#define KEPNAV_PYTHON_REGISTER_FUNCTION "KepnavPythonRegister"

class KEPHostSession;

/// Starts the interpreter if need be (as KepnavPythonLoad does) and runs an interactive console on
/// the standard input where `session` is the host's session, until the user ends it; false, with
/// why in `error`, when the console cannot start.
using KepnavPythonConsoleFunction = bool (*)(KEPHostSession* session, const char* packages,
                                             std::string* error);
#define KEPNAV_PYTHON_CONSOLE_FUNCTION "KepnavPythonConsole"
