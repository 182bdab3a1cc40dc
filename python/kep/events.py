"""The session's typed events: one class per kind, with the fields of the C++ event."""

from __future__ import annotations

from dataclasses import dataclass, field
from typing import Any, Dict, List, Type


@dataclass
class Event:
    """What every event has: its kind, the name of its class."""

    @property
    def kind(self) -> str:
        return type(self).__name__


@dataclass
class CommandStarted(Event):
    command: str = ""


@dataclass
class CommandSuspended(Event):
    command: str = ""


@dataclass
class CommandResumed(Event):
    command: str = ""


@dataclass
class CommandEnded(Event):
    command: str = ""


@dataclass
class HookNoted(Event):
    command: str = ""
    hook: str = ""
    args: List[str] = field(default_factory=list)


@dataclass
class PickAccepted(Event):
    path: str = ""
    agent: str = ""


@dataclass
class PickRefused(Event):
    path: str = ""
    agent: str = ""


@dataclass
class SelectionChanged(Event):
    paths: List[str] = field(default_factory=list)


@dataclass
class DialogShown(Event):
    dialog: str = ""
    dialog_kind: str = ""


@dataclass
class DialogHidden(Event):
    dialog: str = ""
    dialog_kind: str = ""


@dataclass
class MessageBox(Event):
    parent: str = ""
    name: str = ""
    style: int = 0
    title: str = ""
    text: str = ""
    visible: List[str] = field(default_factory=list)


@dataclass
class ChooserShown(Event):
    chooser: str = ""


@dataclass
class ChooserHidden(Event):
    chooser: str = ""


@dataclass
class ChooserClosed(Event):
    chooser: str = ""


@dataclass
class DocumentsChosen(Event):
    chooser: str = ""
    documents: List[str] = field(default_factory=list)


@dataclass
class CompareChanged(Event):
    on: bool = False


@dataclass
class StateEntered(Event):
    command: str = ""
    state: str = ""


@dataclass
class ObjectChanged(Event):
    path: str = ""
    change: str = ""  # "name", "visibility", "property" or "note"
    key: str = ""
    before: str = ""
    after: str = ""
    removed: bool = False


@dataclass
class FieldChanged(Event):
    dialog: str = ""
    field: str = ""
    field_kind: str = ""
    before: str = ""
    after: str = ""


@dataclass
class HistoryChanged(Event):
    action: str = ""
    step: str = ""
    undo: str = ""
    redo: str = ""


KINDS: Dict[str, Type[Event]] = {
    cls.__name__: cls for cls in Event.__subclasses__()
}


def make(kind: str, fields: Dict[str, Any]) -> Event:
    """The event of that kind with those fields (called by the session)."""
    return KINDS[kind](**fields)
