"""Commands and sessions of KEPTQVGenericCmd in Python.

A session is driven as a user drives it and read as a test reads it::

    with kep.Session() as session:
        session.load("bike.json")
        session.register_header("CountHdr", Count)
        session.start("CountHdr")
        assert session.messages[-1].text == "5 parts in Bike"

A command derives from one of the eight patterns below and overrides its hooks, which have the
names and the meaning of the C++ hooks; see docs/python.md.
"""

from . import events
from ._kep import (  # noqa: F401  (the module's face)
    E_FAIL,
    E_INVALIDARG,
    E_NOTIMPL,
    EXCLUSIVE,
    NO_PREVALUATION,
    NOTIFY_ONLY,
    S_FALSE,
    S_OK,
    SHARED,
    UNDEFINED,
    Dialog,
    EndedError,
    Error,
    Field,
    Frame,
    HookError,
    LeakError,
    Object,
    ReentryError,
    Session,
    SessionError,
    geometry,
    products,
)
from .commands import (  # noqa: F401
    Command,
    DlgThenOperation,
    MultipleSelAndDlgThenOperation,
    MultipleSelAndOperation,
    OneSelAndDlgThenOperation,
    OneSelThenOperation,
    OnlyOperation,
    PLMDocChooser,
    Result,
    TwoSelThenOperation,
    succeeded,
)

__all__ = [name for name in dir() if not name.startswith("_")]
