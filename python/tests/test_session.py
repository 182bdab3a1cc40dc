"""The session as a test reads it: the model, rays, the history, the events."""

import kep
from sample_commands import HideSelection, ShowProperties


def test_the_model_reads_as_loaded(bike):
    saddle = bike.find("Bike/Saddle")
    assert (saddle.name, saddle.type, saddle.path) == ("Saddle", "Part", "Bike/Saddle")
    assert saddle.kinds == ["Part"] and saddle.visible and saddle.notes == []
    assert saddle.boxes == [((230.0, -70.0, 930.0), (260.0, 140.0, 50.0))]
    assert [c.name for c in saddle.children] == ["SaddleTop"]
    assert saddle.father == bike.find("Bike")
    assert [p.name for p in bike.products] == ["Bike", "BikeRevB"]
    assert bike.tree().splitlines()[:2] == ["Bike (Product)", "  Frame (Assembly)"]
    assert abs(kep.geometry.volume(saddle) - 260 * 140 * 50) < 1e-6
    assert bike.find("Bike/Nope") is None


def test_a_ray_picks_what_it_meets_first(bike):
    bike.start(ShowProperties())
    # Straight down onto the saddle: its top face is met first, and the pick climbs to the part.
    assert bike.hit_at((300, 0, 2000), (0, 0, -1)) == "Bike/Saddle/SaddleTop"
    assert bike.pick_at((300, 0, 2000), (0, 0, -1)) == "Bike/Saddle/SaddleTop"
    assert bike.messages[-1].text == "Saddle: Part, in Bike"
    assert bike.pick_at((300, 0, 2000), (0, 0, 1)) == ""  # up into the void


def test_undo_and_redo_follow_the_commands_steps(bike):
    changes = []
    bike.on(kep.events.HistoryChanged, lambda e: changes.append((e.action, e.undo, e.redo)))
    bike.select(["Bike/Saddle"])
    bike.start(HideSelection())
    bike.undo()
    assert bike.find("Bike/Saddle").visible
    bike.redo()
    assert not bike.find("Bike/Saddle").visible
    step = "PyHideSelection: 1 change"
    assert changes == [("committed", step, ""), ("undone", "", step), ("redone", step, "")]


def test_each_class_runs_the_hooks_it_has_its_own_or_inherited(bike):
    from kep.pytest_plugin import hooks

    class Treat(kep.OneSelThenOperation):
        def __init__(self):
            super().__init__("Treat", "PickPart", "Part")

        def TreatASelection(self, object):
            pass

    class TreatAndTell(Treat):
        def Finalize(self):
            return "told"

    for command in (Treat(), TreatAndTell(), Treat()):  # the first class's hooks are not reused
        bike.clear_events()
        bike.select([])
        bike.start(command)
        bike.pick("Bike/Saddle")
        told = ["Finalize()"] if isinstance(command, TreatAndTell) else []
        assert hooks(bike) == ["TreatASelection(Saddle)", *told]


def test_the_selection_filter_takes_the_compared_product_once_a_compare_is_open(bike):
    from kep.pytest_plugin import hooks

    class Review(kep.OneSelThenOperation):
        def __init__(self):
            super().__init__("Review", "PickPart", "Part")

        def IsSelectionValid(self):
            return self.SelectionFilterStatus()

        def Finalize(self):
            return "reviewed"

    bike.start(Review())
    bike.pick("BikeRevB/Saddle")  # the compared product, no compare open
    assert hooks(bike) == ["IsSelectionValid(refused)"] and bike.running == "Review"
    bike.compare(True)
    bike.pick("BikeRevB/Saddle")
    assert hooks(bike)[-2:] == ["IsSelectionValid(accepted)", "Finalize()"]
    assert bike.messages[-1].text == "reviewed"
    bike.compare(False)
