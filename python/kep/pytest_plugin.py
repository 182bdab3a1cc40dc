"""The pytest plugin of kep (entry point pytest11 "kep"): a `session` fixture that checks at
teardown that nothing is left alive, and helpers to assert on hooks, messages and the journal."""

from __future__ import annotations

from typing import Iterator, List, Sequence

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
