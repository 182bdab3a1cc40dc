"""Hooks that raise, return a wrong type, keep objects past their command or call into the
session: each a clear Python error, the command ended as if cancelled, nothing left alive (the
session fixture's end checks it)."""

import gc

import pytest

import kep
from kep.pytest_plugin import hooks


class Pick(kep.OneSelThenOperation):
    """Picks a part; its Finalize does what the test gives it."""

    def __init__(self, finalize=lambda self: "done"):
        super().__init__("Pick", "PickPart", "Part")
        self.finalize = finalize

    def TreatASelection(self, object):
        self.object = object

    def Finalize(self):
        return self.finalize(self)


def boom(self):
    raise ValueError("no parts")


@pytest.mark.parametrize(
    "finalize, cause, text",
    [
        (boom, ValueError, "in Finalize of Pick:"),
        (lambda self: 42, TypeError, "returned int, expected str, None or kep.Result"),
        (lambda self: self.session.pick("Bike/Saddle"), kep.ReentryError, "called from Finalize"),
    ],
    ids=["raises", "wrong type", "session action from a hook"],
)
def test_a_failing_hook_ends_its_command_as_cancelled(bike, finalize, cause, text):
    command = Pick(finalize)
    command.session = bike
    bike.start(command)
    with pytest.raises(kep.HookError, match=text) as raised:
        bike.pick("Bike/Saddle")
    assert isinstance(raised.value.__cause__, cause)
    assert "test_faults.py:" in str(raised.value)  # the Python frame's file and line
    assert bike.running is None and command.ended
    assert bike.messages == []  # no message: ended as if cancelled
    [(name, what, ended)] = bike.exceptions
    assert name == "Pick" and ended and "in Finalize of Pick:" in what
    bike.start(Pick())  # the session goes on
    bike.pick("Bike/Saddle")
    assert bike.messages[-1].text == "done"


def test_an_object_kept_past_its_command_raises_ended_error(bike):
    command = Pick()
    bike.start(command)
    bike.pick("Bike/Saddle")
    assert not command.object.alive
    with pytest.raises(kep.EndedError, match="Saddle reaches nothing: its command Pick ended"):
        command.object.name
    with pytest.raises(kep.EndedError):
        command.journal_name


def test_a_command_object_dropped_by_python_still_runs_its_hooks(bike):
    # The engine holds the command; the Python half must live as long, or the base hooks would
    # run silently.
    bike.start(Pick())
    gc.collect()
    bike.pick("Bike/Saddle")
    assert hooks(bike) == ["TreatASelection(Saddle)", "Finalize()"]
    assert bike.messages[-1].text == "done"


def test_a_command_object_starts_once(bike):
    command = Pick()
    bike.start(command)
    with pytest.raises(kep.Error, match="started already"):
        bike.start(command)


def test_a_raising_factory_is_reported_under_its_header(bike):
    def factory():
        raise RuntimeError("no licence")

    bike.register_header("BrokenHdr", factory)
    with pytest.raises(kep.HookError, match="the factory of the header BrokenHdr") as raised:
        bike.start("BrokenHdr")
    assert isinstance(raised.value.__cause__, RuntimeError)
    assert bike.exceptions[0][0] == "BrokenHdr" and not bike.exceptions[0][2]


def test_an_event_callback_that_raises_is_raised_after_the_action(bike):
    seen = []
    bike.on(kep.events.PickAccepted, lambda e: seen.append(e.path))
    bike.on("CommandEnded", lambda e: 1 / 0)
    bike.start(Pick())
    with pytest.raises(kep.HookError, match="the callback of the event CommandEnded"):
        bike.pick("Bike/Saddle")
    assert seen == ["Bike/Saddle"]
    assert bike.messages[-1].text == "done"  # the command itself ran to its end


def test_bad_input_is_a_session_error(bike, tmp_path):
    bad = tmp_path / "bad.json"
    bad.write_text('{"products": [\n  {"name": 3}]}')
    cases = [
        (lambda: bike.pick("Bike/Nope"), 'no object "Bike/Nope"'),
        (lambda: bike.start("NoHdr"), 'no header "NoHdr"'),
        (lambda: bike.press_ok(), "no dialog is shown"),
        (lambda: bike.undo(), ""),
        (lambda: bike.load(str(bad)), "bad.json:2"),
        (lambda: bike.load(str(tmp_path / "none.json")), "none.json: cannot be read"),
    ]
    for act, text in cases:
        with pytest.raises(kep.SessionError, match=text):
            act()


def test_a_type_map_beside_the_model_types_it_or_refuses_it(session, tmp_path):
    model = tmp_path / "shelf.json"
    model.write_text('{"types": {"Part": null}, "products": [{"name": "Shelf", "type": "Part",'
                     ' "children": [{"name": "TopBolt", "type": "Part"}]}]}')
    (tmp_path / "shelf.json.types").write_text("Bolt : Part\n*Bolt = Bolt\n")
    session.load(str(model))
    assert session.find("Shelf/TopBolt").type == "Bolt"
    (tmp_path / "shelf.json.types").write_text("*Bolt Bolt\n")
    with pytest.raises(kep.SessionError, match="shelf.json.types:1: expected"):
        session.load(str(model))  # refused for its map, before the product is looked up


def test_one_session_at_a_time_and_none_after_the_end(bike):
    with pytest.raises(kep.SessionError, match="no session could be opened"):
        kep.Session()
    object = bike.find("Bike/Saddle")
    with bike:
        pass
    assert bike.ended and not object.alive
    with pytest.raises(kep.EndedError):
        bike.pick("Bike/Saddle")
    with kep.Session() as again:  # the next session opens once the first has ended
        again.load_text('{"types": {"Part": null}, "products": [{"name": "Box", "type": "Part"}]}')
        assert [p.name for p in again.products] == ["Box"]
