"""kepnav loads Python plugins beside its C++ ones (run, shell): the sample tour plays, a broken
plugin is refused with its file, line and reason, a hook's exception is reported as a C++ one."""

import os
import subprocess
import sys
import textwrap

import pytest

HERE = os.path.dirname(__file__)
EXAMPLES = os.path.join(HERE, "..", "examples")
KEPNAV = os.path.abspath(os.environ["KEPNAV"]) if os.environ.get("KEPNAV") else ""
pytestmark = pytest.mark.skipif(not KEPNAV, reason="kepnav is not built")


def kepnav(*args, stdin=None, cwd=None):
    return subprocess.run(
        [KEPNAV, *args], input=stdin, capture_output=True, text=True, cwd=cwd, timeout=60
    )


def test_kepsession_items_show_each_failure_with_file_and_line(tmp_path):
    (tmp_path / "f.kepsession").write_text(
        'start PyCountPartsHdr\nexpect message "40 parts"\nexpect ended\nexpect waiting\n'
    )
    plugin = os.path.join(EXAMPLES, "sample_commands.py")
    done = subprocess.run(
        [sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "--kepnav", KEPNAV,
         "--kep-plugin", plugin, str(tmp_path)],
        capture_output=True, text=True, timeout=120, cwd=tmp_path,
    )
    assert done.returncode == 1, done.stdout + done.stderr
    assert 'f.kepsession:2: expect message "40 parts"' in done.stdout
    assert 'actual:   "39 parts in Bike"' in done.stdout
    assert "f.kepsession:4: expect waiting" in done.stdout  # every failure, not the first only
    assert "1 failed" in done.stdout


@pytest.mark.parametrize(
    "source, told",
    [
        ("def register(session)\n    pass\n", "plugin.py:1: syntax error: expected ':'"),
        ("x = 1\n", "plugin.py: no register(session) function"),
        ("import no_such_module\n", "plugin.py:1: ModuleNotFoundError while loading"),
        (
            "def register(session):\n    session.register_header('', None)\n",
            "plugin.py:2: in register: TypeError",
        ),
    ],
    ids=["syntax error", "no register", "import fails", "register raises"],
)
def test_a_broken_plugin_is_refused_with_file_line_and_reason(tmp_path, source, told):
    (tmp_path / "plugin.py").write_text(source)
    (tmp_path / "s.kepsession").write_text("expect ended\n")
    done = kepnav("run", "--plugin", "./plugin.py", "s.kepsession", cwd=tmp_path)
    assert done.returncode == 2
    assert told in done.stderr


def test_a_hook_that_raises_ends_its_command_as_if_cancelled(tmp_path):
    (tmp_path / "boom.py").write_text(textwrap.dedent("""\
        import kep

        class Boom(kep.OnlyOperation):
            def __init__(self):
                super().__init__("Boom")

            def Finalize(self):
                raise ValueError("the part database is offline")

        def register(session):
            session.register_header("BoomHdr", Boom)
        """))
    (tmp_path / "s.kepsession").write_text("start BoomHdr\nexpect no-message\nexpect ended\n")
    done = kepnav("run", "--keep-going", "--plugin", "./boom.py", "s.kepsession", cwd=tmp_path)
    assert done.returncode == 1
    assert (
        "s.kepsession:1: the command Boom threw an exception: ./boom.py:8: in Finalize of Boom: "
        "ValueError: the part database is offline; the command was ended as if cancelled"
    ) in done.stderr
    assert "2 held" in done.stdout


def test_the_shell_takes_python_plugins():
    plugin = os.path.join(EXAMPLES, "sample_commands.py")
    done = kepnav("shell", "--plugin", plugin, stdin="start PyCountPartsHdr\n")
    assert done.returncode == 0, done.stderr
    assert "39 parts in Bike" in done.stdout


def test_the_python_console_has_the_session_at_hand():
    plugin = os.path.join(EXAMPLES, "sample_commands.py")
    typed = 'session.start("PyShowPropertiesHdr")\nsession.pick("Bike/Saddle")\nsession.pick("Bike/Nope")\nprint(session.running)\n'
    done = kepnav("shell", "--python", "--plugin", plugin, stdin=typed)
    assert done.returncode == 0, done.stderr
    assert "box [Information] Saddle: Part, in Bike" in done.stdout
    assert 'kep.SessionError: no object "Bike/Nope"' in done.stderr  # and the console goes on
    assert "None" in done.stdout
