"""Sample commands written in Python: one for each of the eight patterns, on the sample bike.

A plugin of kepnav (kepnav run --plugin sample_commands.py ...) and of a kep.Session alike:
register(session) registers the headers and builds the toolbar.
"""

import kep


class CountParts(kep.OnlyOperation):
    """Counts the parts of the edited product."""

    def __init__(self):
        super().__init__("PyCountParts")

    def Finalize(self):
        def count(o):
            return (1 if o.is_a_kind_of("Part") else 0) + sum(count(c) for c in o.children)

        context = kep.products.context()
        if context is None:
            return kep.Result(kep.E_FAIL)
        return f"{count(context)} parts in {context.name}"


class Settings(kep.DlgThenOperation):
    """The units of the product and whether its fasteners are shown, in a dialog; OK applies."""

    def __init__(self):
        super().__init__("PySettings", kep.SHARED)

    def BuildDialog(self, parent):
        context = kep.products.context()
        if context is None:
            return None
        dialog = kep.Dialog(parent, "PySettingsDialog")
        units = context.property("Units") or "mm"
        choices = ["mm", "cm", "in"]
        self.units = dialog.add_choice("Units", choices, choices.index(units) if units in choices else 0)
        self.fasteners = dialog.add_check_box("ShowFasteners", True)
        return dialog

    def Finalize(self):
        context = kep.products.context()
        if context is None:
            return kep.Result(kep.E_FAIL)
        context.set_property("Units", self.units.choice_text)
        changed = 0

        def show(o):
            nonlocal changed
            if o.is_a_kind_of("Fastener") and o.visible != self.fasteners.checked:
                if kep.succeeded(o.set_visible(self.fasteners.checked)):
                    changed += 1
            for c in o.children:
                show(c)

        show(context)
        state = "shown" if self.fasteners.checked else "hidden"
        return f"Units {self.units.choice_text}, fasteners {state} ({changed} changed)"

    def Cancel(self):
        return "Settings left as they were"


class ShowProperties(kep.OneSelThenOperation):
    """Tells the type of a picked part and the product it belongs to."""

    def __init__(self):
        super().__init__("PyShowProperties", "PickPart", "Part")

    def TreatASelection(self, object):
        root = object
        while root.father is not None:
            root = root.father
        self.told = f"{object.name}: {object.type}, in {root.name}"

    def Finalize(self):
        return self.told


class CollectParts(kep.OneSelAndDlgThenOperation):
    """Collects the parts picked while its dialog is open; OK tells them."""

    def __init__(self):
        super().__init__("PyCollectParts", "PickParts", "Part")
        self.parts = []

    def BuildDialog(self, parent):
        dialog = kep.Dialog(parent, "PyCollectDialog")
        dialog.add_label("Hint", "Pick parts, then OK")
        self.count = dialog.add_label("Count", "0 parts")
        return dialog

    def TreatASelection(self, object):
        if object.name not in self.parts:
            self.parts.append(object.name)
        self.count.text = f"{len(self.parts)} parts"

    def Finalize(self):
        return "Collected: " + (", ".join(self.parts) or "nothing")

    def Cancel(self):
        return "Nothing collected"


class MeasureDistance(kep.TwoSelThenOperation):
    """The minimum distance between two picked parts."""

    def __init__(self):
        super().__init__("PyMeasureDistance", "PickFirst", "PickSecond", "Part", "Part")

    def TreatASelection(self, object):
        self.first = object

    def IsSecondSelectionValid(self):
        return True

    def TreatASecondSelection(self, object):
        self.second = object

    def Finalize(self):
        nearest = kep.geometry.minimum_distance(self.first, self.second)
        if nearest is None:
            return f"{self.first.name} and {self.second.name} have no shape"
        return f"{self.first.name} to {self.second.name}: {nearest[0]:g}"


class HideSelection(kep.MultipleSelAndOperation):
    """Hides every selected part."""

    def __init__(self):
        super().__init__("PyHideSelection", "Selected", "Part")

    def TreatASelection(self, objects):
        self.hidden = [o.name for o in objects if kep.succeeded(o.set_visible(False))]

    def Finalize(self):
        return f"{len(self.hidden)} hidden: {', '.join(self.hidden)}" if self.hidden else "Nothing hidden"


class RenameParts(kep.MultipleSelAndDlgThenOperation):
    """Puts a prefix before the name of every selected part, typed in a dialog frame."""

    def __init__(self):
        super().__init__("PyRenameParts", "Selected", "Part")

    def TreatASelection(self, objects):
        self.parts = objects

    def BuildDialog(self):
        frame = kep.Frame("PyRenameDialog")
        self.prefix = frame.add_text_field("Prefix", "New")
        frame.add_button("Ok")
        frame.add_button("Cancel")
        return frame

    def Finalize(self):
        renamed = 0
        for part in self.parts:
            if kep.succeeded(part.rename(self.prefix.text + part.name)):
                renamed += 1
        return f"{renamed} renamed"

    def Cancel(self):
        return "Nothing renamed"


class OpenDocuments(kep.PLMDocChooser):
    """Opens a drawing or a data sheet chosen in the PLM chooser."""

    def __init__(self):
        super().__init__("PyOpenDocuments", "Start")

    def GetTitle(self):
        return "Open a drawing or a data sheet"

    def GetComponentInfo(self):
        return ["Drawing", "Specification"]

    def Finalize(self, document):
        return f"Opened {document.name} ({document.type} {document.identifier})"


COMMANDS = {
    "PyCountPartsHdr": CountParts,
    "PySettingsHdr": Settings,
    "PyShowPropertiesHdr": ShowProperties,
    "PyCollectPartsHdr": CollectParts,
    "PyMeasureDistanceHdr": MeasureDistance,
    "PyHideSelectionHdr": HideSelection,
    "PyRenamePartsHdr": RenameParts,
    "PyOpenDocumentsHdr": OpenDocuments,
}


def register(session):
    session.describe(
        "Python sample commands", "1.0", "KEPTQVGenericCmd", "One command of each pattern, in Python"
    )
    for header, command in COMMANDS.items():
        session.register_header(header, command)
    session.add_toolbar("Python", list(COMMANDS))
