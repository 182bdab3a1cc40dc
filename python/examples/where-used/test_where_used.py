"""The walkthrough's command, tested with the session fixture of kep's pytest plugin."""

import os

import pytest

import kep
import where_used
from kep.pytest_plugin import hooks, messages


@pytest.fixture
def shelf(session: kep.Session) -> kep.Session:
    session.load(os.path.join(os.path.dirname(__file__), "shelf.json"))
    where_used.register(session)
    return session


@pytest.mark.parametrize(
    "path, told",
    [
        ("Shelf/Top/CamBolt", "CamBolt is used in LeftSide, RightSide, Top"),
        ("Shelf/Back", "Back is used in Shelf"),
    ],
)
def test_tells_where_the_picked_part_is_used(shelf, path, told):
    shelf.click_starter("WhereUsedStr")
    shelf.pick(path)
    assert hooks(shelf) == [f"TreatASelection({path.split('/')[-1]})", "Finalize()"]
    assert messages(shelf) == [told]
    assert shelf.running is None


def test_an_assembly_is_not_taken(shelf):
    shelf.start("WhereUsedHdr")
    assert not shelf.pick("Shelf/Top")
    assert shelf.running == "WhereUsed"
