"""The eight patterns of commands, to derive from.

Each class stands for the library's class of the same name (KEPVALGenericCmd_<Pattern>). Its
constructor takes what the C++ constructor takes; its hooks have the C++ names, are called when the
C++ hooks are, and default to what the C++ defaults do. Out-parameters become return values:

* a hook that writes a message (Finalize, Cancel, GetTitle) returns the message (str), None for
  none, or Result(status, message) for another status than S_OK;
* a hook that gives a status alone (TreatASelection, TreatASecondSelection) returns None or True
  (S_OK), False (E_FAIL), an int status, or a Result;
* a guard (IsSelectionValid, IsSecondSelectionValid) returns a bool;
* BuildDialog returns the kep.Dialog (kep.Frame) it made, or None;
* GetComponentInfo returns the list of type names, None, or a Result.

An exception out of a hook is what an exception out of a C++ hook is: the engine ends the command
as if it were cancelled and reports it; the session action that ran the hook raises kep.HookError,
with the hook's exception as its cause.
"""

from __future__ import annotations

from typing import Any, ClassVar, List, NamedTuple, Optional, Sequence

from . import _kep


class Result(NamedTuple):
    """A hook's status, with the message it wrote (None: the message is left as it was)."""

    status: int
    message: Optional[str] = None


def succeeded(status: int) -> bool:
    """True for a status of success (S_OK, S_FALSE), as SUCCEEDED is in C++."""
    return status >= 0


class Command:
    """What every pattern shares: the name, the mode and the link to the C++ command."""

    _kep_pattern: ClassVar[str] = ""
    _kep_base: ClassVar[type] = object
    _kep_args: tuple
    _kep_link: Any = None

    def __init_subclass__(cls, **kwargs: Any) -> None:
        super().__init_subclass__(**kwargs)
        # The pattern's own class is the one a subclass's hooks are compared with.
        if "_kep_pattern" in cls.__dict__:
            cls._kep_base = cls

    @property
    def command_name(self) -> str:
        """The command's name, as given to the constructor."""
        return str(self._kep_args[0])

    @property
    def started(self) -> bool:
        return self._kep_link is not None

    @property
    def ended(self) -> bool:
        """True once the engine has ended the command (it was started)."""
        return self._kep_link is not None and not self._kep_link.alive

    @property
    def journal_name(self) -> str:
        """The command's name in the journal ("Count#12"); kep.EndedError once it has ended."""
        if self._kep_link is None:
            raise _kep.Error(f"the command {self.command_name} was not started")
        if not self._kep_link.alive:
            raise _kep.EndedError(f"the command {self._kep_link.name} has ended")
        return str(self._kep_link.name)


class OnlyOperation(Command):
    """The whole work at activation: Finalize, its message shown, the end."""

    _kep_pattern = "OnlyOperation"

    def __init__(self, name: str, mode: int = _kep.EXCLUSIVE) -> None:
        self._kep_args = (name, mode)

    def Finalize(self) -> Any:
        return Result(_kep.E_NOTIMPL)


class DlgThenOperation(Command):
    """A dialog under the main window; OK runs Finalize, Cancel and closing run Cancel."""

    _kep_pattern = "DlgThenOperation"

    def __init__(self, name: str, mode: int = _kep.EXCLUSIVE) -> None:
        self._kep_args = (name, mode)

    def BuildDialog(self, parent: Optional[_kep.Dialog]) -> Optional[_kep.Dialog]:
        return None

    def Finalize(self) -> Any:
        return Result(_kep.E_NOTIMPL)

    def Cancel(self) -> Any:
        return None


class _OneSelection(Command):
    def __init__(
        self,
        name: str,
        initial_state: str,
        type_name: str,
        agent_behavior: int = 0,
        behavior: int = 0,
        mode: int = _kep.EXCLUSIVE,
    ) -> None:
        self._kep_args = (name, initial_state, type_name, agent_behavior, behavior, mode)

    def Finalize(self) -> Any:
        return Result(_kep.E_NOTIMPL)


class _Filtered:
    _kep_link: Any

    def SelectionFilterStatus(self) -> bool:
        """The library's selection filter (KEPVALGenericSelectionFilter) on the path the command's
        agent holds: True while a compare is open, else only for a path from the context; for
        IsSelectionValid, as C++ commands use it."""
        if self._kep_link is None:
            raise _kep.Error("the command was not started")
        return bool(self._kep_link.selection_filter_status())


class OneSelThenOperation(_Filtered, _OneSelection):
    """One pick of an object of a type: IsSelectionValid, TreatASelection, Finalize, the end."""

    _kep_pattern = "OneSelThenOperation"

    def IsSelectionValid(self) -> bool:
        return True

    def TreatASelection(self, object: _kep.Object) -> Any:
        return None


class OneSelAndDlgThenOperation(_Filtered, _OneSelection):
    """Picks while a dialog is open, each to TreatASelection; OK runs Finalize, Cancel Cancel."""

    _kep_pattern = "OneSelAndDlgThenOperation"

    def BuildDialog(self, parent: Optional[_kep.Dialog]) -> Optional[_kep.Dialog]:
        return None

    def IsSelectionValid(self) -> bool:
        return True

    def TreatASelection(self, object: _kep.Object) -> Any:
        return None

    def Cancel(self) -> Any:
        return None


class TwoSelThenOperation(_Filtered, Command):
    """Two picks in turn, each of its own type; then Finalize and the end."""

    _kep_pattern = "TwoSelThenOperation"

    def __init__(
        self,
        name: str,
        first_state: str,
        second_state: str,
        first_type: str,
        second_type: str,
        first_agent_behavior: int = 0,
        second_agent_behavior: int = 0,
        behavior: int = 0,
        mode: int = _kep.EXCLUSIVE,
    ) -> None:
        self._kep_args = (
            name,
            first_state,
            second_state,
            first_type,
            second_type,
            first_agent_behavior,
            second_agent_behavior,
            behavior,
            mode,
        )

    def IsSelectionValid(self) -> bool:
        return True

    def TreatASelection(self, object: _kep.Object) -> Any:
        return None

    def IsSecondSelectionValid(self) -> bool:
        return True

    def TreatASecondSelection(self, object: _kep.Object) -> Any:
        return None

    def Finalize(self) -> Any:
        return Result(_kep.E_NOTIMPL)


class MultipleSelAndOperation(_OneSelection):
    """Every object of the current selection at once to TreatASelection; then Finalize."""

    _kep_pattern = "MultipleSelAndOperation"

    def TreatASelection(self, objects: List[_kep.Object]) -> Any:
        return Result(_kep.E_NOTIMPL)


class MultipleSelAndDlgThenOperation(_OneSelection):
    """The selection treated, then a dialog frame: "Ok" runs Finalize, "Cancel" Cancel."""

    _kep_pattern = "MultipleSelAndDlgThenOperation"

    def TreatASelection(self, objects: List[_kep.Object]) -> Any:
        return Result(_kep.E_NOTIMPL)

    def BuildDialog(self) -> Optional[_kep.Frame]:
        return None

    def Cancel(self) -> Any:
        return None


class PLMDocChooser(Command):
    """The PLM document chooser; the first document chosen goes to Finalize."""

    _kep_pattern = "PLMDocChooser"

    def __init__(
        self,
        name: str,
        initial_state: str,
        behavior: int = 0,
        mode: int = _kep.EXCLUSIVE,
        include_option_one: bool = False,
        alternate_open_mode: bool = False,
    ) -> None:
        self._kep_args = (name, initial_state, behavior, mode, include_option_one, alternate_open_mode)

    def GetTitle(self) -> Any:
        return Result(_kep.E_NOTIMPL)

    def GetComponentInfo(self) -> Optional[Sequence[str]]:
        return Result(_kep.E_NOTIMPL)  # type: ignore[return-value]

    def Finalize(self, document: _kep.Object) -> Any:
        return Result(_kep.E_NOTIMPL)
