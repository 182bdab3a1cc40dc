import os
import sys

import pytest

import kep

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "examples"))


@pytest.fixture
def bike(session: kep.Session) -> kep.Session:
    """The session with the sample bike loaded."""
    session.load(os.environ["KEP_SAMPLE_DATA"])
    return session


@pytest.fixture
def samples(bike: kep.Session) -> kep.Session:
    """The sample bike with the Python sample commands registered."""
    import sample_commands

    sample_commands.register(bike)
    return bike
