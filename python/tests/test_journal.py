"""A command written in Python makes the library's calls in the order a C++ one does: the
journal holds the pattern's calls, with the Python hooks where the C++ hooks would be."""

import re

import kep
from kep.pytest_plugin import assert_in_order
from sample_commands import ShowProperties

ONE_PICK = [
    "PyShowProperties#::BuildGraph()",
    'PyShowProperties#::GetInitialState("PickPart") -> PickPart#',
    "PyShowProperties#::Activate(null, null)",
    'KEPHostSession::Pick("Bike/Saddle")',
    "PyShowProperties#::Guard(Cond1) -> true",
    "PyShowProperties#::Action(Act1) -> true",
    "KEPCSO#::AddElement([Bike/Saddle]#, 1)",
    "PyShowProperties#::TreatASelection(Saddle)",
    "PyShowProperties#::Finalize()",
    'Notif#::DisplayBlocked("Saddle: Part, in Bike", "Information")',
    "KEPCommandEngine::End(PyShowProperties#)",
    "destroy(PyShowProperties#)",
]


def test_a_python_command_makes_the_patterns_calls_in_order(bike):
    bike.set_journal(True)
    bike.start(ShowProperties())
    bike.pick("Bike/Saddle")
    # Serials differ from run to run of the suite: compared without them.
    lines = [re.sub(r"#\d+", "#", line) for line in bike.journal]
    assert_in_order(lines, ONE_PICK)
