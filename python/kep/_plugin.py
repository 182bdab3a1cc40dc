"""Python plugins of kepnav: a module file with a register(session) function. kepnav's Python
bridge loads each with load() and registers it, in each session, with register()."""

from __future__ import annotations

import os
import sys
import traceback
import types
from typing import Any, Dict

_modules: Dict[str, types.ModuleType] = {}


class PluginError(Exception):
    """Why a plugin file is refused: file, line and reason."""


def _where(error: BaseException, path: str) -> str:
    """"file:line: " of the innermost frame of the plugin's file in the error's traceback."""
    frames = [f for f in traceback.extract_tb(error.__traceback__) if f.filename == path]
    return f"{path}:{frames[-1].lineno}: " if frames else f"{path}: "


def load(path: str) -> None:
    """Reads, compiles and runs the plugin's file afresh (a reload takes the file as it is now);
    PluginError when it cannot be read, does not compile or run, or has no register function."""
    try:
        with open(path, "rb") as file:
            source = file.read()
    except OSError as error:
        raise PluginError(f"{path}: cannot be read: {error.strerror}") from None
    try:
        code = compile(source, path, "exec")
    except SyntaxError as error:
        raise PluginError(f"{path}:{error.lineno}: syntax error: {error.msg}") from None
    name = "kepnav_plugin_" + os.path.splitext(os.path.basename(path))[0]
    module = types.ModuleType(name)
    module.__file__ = path
    # Its own folder first, so that it imports its neighbours.
    folder = os.path.dirname(os.path.abspath(path))
    if folder not in sys.path:
        sys.path.insert(0, folder)
    try:
        exec(code, module.__dict__)
    except Exception as error:
        raise PluginError(
            f"{_where(error, path)}{type(error).__name__} while loading: {error}"
        ) from None
    if not callable(getattr(module, "register", None)):
        raise PluginError(f"{path}: no register(session) function (a Python plugin defines one)")
    _modules[path] = module


def register(path: str, registrar: Any) -> None:
    """Calls the plugin's register with kepnav's registrar; PluginError names the line."""
    try:
        _modules[path].register(registrar)
    except Exception as error:
        raise PluginError(
            f"{_where(error, path)}in register: {type(error).__name__}: {error}"
        ) from None


def console(session: Any) -> None:
    """kepnav shell --python: an interactive console where the session is at hand as `session`
    (and the package as `kep`); each message box is printed as it is shown."""
    import code

    import kep

    session.on("MessageBox", lambda box: print(f"box [{box.title}] {box.text}"))
    banner = (
        "kepnav's Python console: `session` is the session (session.start(...), session.pick(...),\n"
        "session.tree(), ...), `kep` the package; Ctrl-D ends it (docs/python.md)."
    )
    try:
        code.interact(banner=banner, local={"session": session, "kep": kep}, exitmsg="")
    except SystemExit:
        pass
    finally:
        session.end()
