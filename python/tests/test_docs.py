"""docs/python.md shows the walkthrough's command as python/examples/where-used has it."""

import os
import re

HERE = os.path.dirname(__file__)


def test_the_walkthrough_page_shows_the_command_as_it_is():
    page = open(os.path.join(HERE, "..", "..", "docs", "python.md"), encoding="utf-8").read()
    shown = re.findall(r"```python\n(.*?)```", page, flags=re.S)[0]
    source = open(os.path.join(HERE, "..", "examples", "where-used", "where_used.py")).read()
    # The file's own docstring comes before what the page shows.
    assert source[source.index("from typing") :] == shown
