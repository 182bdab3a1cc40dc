"""Where used: the user picks a part and reads which assemblies hold a part of that name.
A plugin of kepnav:  kepnav run --plugin where_used.py where-used.kepsession"""

from typing import List, Optional

import kep


class WhereUsed(kep.OneSelThenOperation):
    def __init__(self) -> None:
        super().__init__("WhereUsed", "PickPart", "Part")
        self.answer = ""

    def TreatASelection(self, object: kep.Object) -> None:
        root = object
        while root.father is not None:
            root = root.father
        users: List[str] = []

        def collect(node: kep.Object) -> None:
            for child in node.children:
                if child.name == object.name:
                    users.append(node.name)
                collect(child)

        collect(root)
        self.answer = f"{object.name} is used in " + ", ".join(users)

    def Finalize(self) -> Optional[str]:
        return self.answer  # shown in an information box; empty shows nothing


def register(session: kep.Session) -> None:
    session.register_header("WhereUsedHdr", WhereUsed)
    session.add_toolbar("Shelf", ["WhereUsedHdr"])
