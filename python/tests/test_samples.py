"""The Python sample commands, one per pattern, driven as a user drives them."""

from kep.pytest_plugin import hooks, messages


def test_only_operation(samples):
    samples.start("PyCountPartsHdr")
    assert hooks(samples) == ["Finalize()"]
    assert messages(samples) == ["39 parts in Bike"]
    assert samples.running is None


def test_dialog_then_operation(samples):
    samples.click_starter("PyCountPartsStr")  # the toolbar's first starter
    samples.start("PySettingsHdr")
    assert samples.field("Units") == "mm"
    samples.set_field("Units", "cm")
    samples.set_field("ShowFasteners", "off")
    samples.press_ok()
    assert messages(samples)[-1] == "Units cm, fasteners hidden (2 changed)"
    assert samples.find("Bike").property("Units") == "cm"
    assert not samples.find("Bike/SeatClamp").visible
    assert samples.running is None


def test_dialog_cancelled(samples):
    samples.start("PySettingsHdr")
    samples.close_window()
    assert hooks(samples) == ["BuildDialog(MainWindow)", "Cancel()"]
    assert messages(samples) == ["Settings left as they were"]


def test_one_selection(samples):
    samples.start("PyShowPropertiesHdr")
    assert samples.pick("Bike/Saddle/SaddleTop")  # a face picks its part
    assert hooks(samples) == ["TreatASelection(Saddle)", "Finalize()"]
    assert messages(samples) == ["Saddle: Part, in Bike"]


def test_one_selection_and_dialog(samples):
    samples.select([])
    samples.start("PyCollectPartsHdr")
    samples.pick("Bike/Fork/Crown")
    samples.pick("Bike/Saddle")
    assert samples.field("Count") == "2 parts"
    samples.press_ok()
    assert messages(samples) == ["Collected: Crown, Saddle"]
    assert samples.running is None


def test_two_selections(samples):
    samples.start("PyMeasureDistanceHdr")
    samples.pick("Bike/Fork/Crown")
    samples.pick("Bike/Saddle")
    assert hooks(samples) == [
        "TreatASelection(Crown)",
        "IsSecondSelectionValid(accepted)",
        "TreatASecondSelection(Saddle)",
        "Finalize()",
    ]
    assert messages(samples) == ["Crown to Saddle: 532.353"]


def test_multiple_selection(samples):
    samples.select(["Bike/Saddle", "Bike/Fork/Crown"])
    samples.start("PyHideSelectionHdr")
    assert hooks(samples) == ["TreatASelection(Saddle, Crown)", "Finalize()"]
    assert messages(samples) == ["2 hidden: Saddle, Crown"]
    samples.undo()
    assert samples.find("Bike/Saddle").visible


def test_multiple_selection_and_dialog(samples):
    samples.select(["Bike/Saddle"])
    samples.start("PyRenamePartsHdr")
    samples.set_field("Prefix", "Old")
    samples.click("Ok")
    assert messages(samples) == ["1 renamed"]
    assert samples.find("Bike/OldSaddle") is not None


def test_chooser(samples):
    samples.start("PyOpenDocumentsHdr")
    samples.choose(["Frame-Drawing"])
    samples.chooser_ok()
    assert hooks(samples) == ["GetTitle()", "GetComponentInfo()", "Finalize(Frame-Drawing)"]
    assert messages(samples) == ["Opened Frame-Drawing (Drawing DOC-1002)"]
