"""The pytest plugin of kep (entry point pytest11 "kep"): a `session` fixture that checks at
teardown that nothing is left alive, helpers to assert on hooks, messages and the journal, and
.kepsession files collected as items that kepnav plays (each failure with its file and line)."""

from __future__ import annotations

import json
import os
import shutil
import subprocess
from pathlib import Path
from typing import Any, Iterable, Iterator, List, Optional, Sequence, Tuple

import pytest

import kep


@pytest.fixture
def session() -> Iterator[kep.Session]:
    """A session of its own for the test; its end fails the test (kep.LeakError) when a platform
    object is left alive."""
    s = kep.Session()
    try:
        yield s
    finally:
        s.end()


def hooks(session: kep.Session, command: str | None = None) -> List[str]:
    """The hooks noted so far, "Hook(arg, ...)", of one command (by name) or of all."""
    noted = []
    for e in session.events:
        if isinstance(e, kep.events.HookNoted) and command in (None, e.command):
            noted.append(f"{e.hook}({', '.join(e.args)})")
    return noted


def messages(session: kep.Session) -> List[str]:
    """The texts of the message boxes shown so far."""
    return [box.text for box in session.messages]


def assert_in_order(lines: Sequence[str], expected: Sequence[str]) -> None:
    """Every expected line is in `lines`, in that order (other lines may come between)."""
    at = 0
    for want in expected:
        try:
            at = list(lines).index(want, at) + 1
        except ValueError:
            shown = "\n  ".join(lines)
            raise AssertionError(f"{want!r} not found in order among:\n  {shown}") from None


# --- .kepsession files as test items ------------------------------------------------------------


def pytest_addoption(parser: pytest.Parser) -> None:
    group = parser.getgroup("kep", "session scripts of kepnav")
    group.addoption(
        "--kepnav",
        default=os.environ.get("KEPNAV") or shutil.which("kepnav") or "",
        help="the kepnav that plays .kepsession files (default: $KEPNAV, else kepnav on PATH)",
    )
    group.addoption(
        "--kep-plugin",
        action="append",
        default=[],
        help="a plugin kepnav loads for the .kepsession files (C++ library or .py); repeatable",
    )
    parser.addini("kep_plugins", "plugins kepnav loads for .kepsession files", type="linelist")


def pytest_collect_file(file_path: Path, parent: pytest.Collector) -> Optional[pytest.Collector]:
    if file_path.suffix == ".kepsession":
        return KepsessionFile.from_parent(parent, path=file_path)
    return None


class KepsessionFile(pytest.File):
    """A session script: one item, played by kepnav."""

    def collect(self) -> Iterable[pytest.Item]:
        yield KepsessionItem.from_parent(self, name=self.path.name)


class KepsessionFailed(Exception):
    """The expectations that failed, the errors and the exceptions, each with file and line."""


class KepsessionItem(pytest.Item):
    def runtest(self) -> None:
        kepnav = self.config.getoption("kepnav")
        if not kepnav:
            pytest.skip("no kepnav to play .kepsession files (--kepnav or $KEPNAV)")
        plugins = list(self.config.getoption("kep_plugin"))
        root = self.config.rootpath
        plugins += [str(root / p) for p in self.config.getini("kep_plugins")]
        command = [kepnav, "run", "--json", "--keep-going"]
        for plugin in plugins:
            command += ["--plugin", plugin]
        done = subprocess.run(
            [*command, str(self.path)], capture_output=True, text=True, timeout=600
        )
        told = []
        for line in done.stdout.splitlines():
            try:
                event = json.loads(line)
            except ValueError:
                continue
            kind = event.get("event")
            where = f"{event.get('file', self.path)}:{event.get('line', 0)}: "
            if kind == "failed":
                told.append(
                    f"{where}{event['text']}\n    expected: {event.get('expected', '')}"
                    f"\n    actual:   {event.get('actual', '')}"
                )
            elif kind in ("error", "exception"):
                text = event.get("text", "")
                told.append(text if text.startswith(where.rstrip(": ")) else where + text)
        if done.returncode != 0:
            if not told:
                told.append(done.stderr.strip() or f"kepnav ended with status {done.returncode}")
            raise KepsessionFailed("\n".join(told))

    def repr_failure(self, excinfo: pytest.ExceptionInfo[BaseException], style: Any = None) -> str:
        if isinstance(excinfo.value, KepsessionFailed):
            return str(excinfo.value)
        return str(super().repr_failure(excinfo))

    def reportinfo(self) -> Tuple[Path, int, str]:
        return self.path, 0, f"session script {self.name}"
