"""Checked by mypy (the Python.stubs test), never run: the stubs type the API as it is used, and
each wrong use below is caught (an ignore that nothing needs fails the check)."""

from typing import List, Optional

import kep


class Name(kep.OneSelThenOperation):
    def __init__(self) -> None:
        super().__init__("Name", "Pick", "Part")
        self.name = ""

    def TreatASelection(self, object: kep.Object) -> None:
        self.name = object.name

    def Finalize(self) -> Optional[str]:
        return self.name


def drive(session: kep.Session) -> List[str]:
    session.start(Name())
    accepted: bool = session.pick("Bike/Saddle")
    saddle = session.find("Bike/Saddle")
    assert saddle is not None and accepted
    distance = kep.geometry.minimum_distance(saddle, kep.products.context())
    session.pick(3)  # type: ignore[arg-type]
    saddle.rename(None)  # type: ignore[arg-type]
    session.messages[0].txt  # type: ignore[attr-defined]
    return [box.text for box in session.messages] + [str(distance)]
