#!/usr/bin/env python3
"""`reload` in kepnav's shell, as a plugin's maker uses it: the shell runs with a plugin, the
plugin's file is replaced by a rebuilt one (as a linker writes it: a new file under the old name),
and `reload` registers the new code in the session as it is. A replacement that is no library
changes nothing; a good one ends the running command first, keeps the selection, and its commands
replace the old ones.

    check_reload.py KEPNAV FIRST_PLUGIN SECOND_PLUGIN
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile


def main() -> int:
    kepnav, first, second = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        plugin = pathlib.Path(folder) / "tools.so"
        shutil.copy(first, plugin)
        shell = subprocess.Popen([kepnav, "--plugin", str(plugin), "shell"], stdin=subprocess.PIPE,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        seen = []

        def send(*lines):
            for line in lines:
                shell.stdin.write((line + "\n").encode())
            shell.stdin.flush()

        def wait_for(marker):
            while not any(marker in line for line in seen):
                line = shell.stdout.readline().decode(errors="replace")
                if not line:
                    raise SystemExit(f"the shell ended before {marker!r}:\n{''.join(seen)}")
                seen.append(line)

        def replace(source):
            # As a linker writes its output: a new file, renamed over the old one.
            shutil.copy(source, plugin.with_suffix(".new"))
            os.replace(plugin.with_suffix(".new"), plugin)

        send("select Bike/Frame/TopTube", "start EchoHdr", "", "start SettingsHdr")
        wait_for("shown    SettingsDialog")
        plugin.with_suffix(".new").write_bytes(b"not a library")
        os.replace(plugin.with_suffix(".new"), plugin)
        send("reload", "expect waiting")
        wait_for("expect waiting  ok")
        replace(second)
        send("reload", "expect ended", "start GreetHdr", "", "start HideSelectionHdr", "",
             "start EchoHdr", "quit")
        out, _ = shell.communicate(timeout=60)
        text = "".join(seen) + out.decode(errors="replace")
        wanted = [
            "cannot load the plugin", "(the plugins loaded before stay)", "expect waiting  ok",
            "ended    Settings", "note     reloaded 2 plugins", "expect ended  ok",
            "Hello from the second plugin", "Hidden 1: TopTube",
            'no command header "EchoHdr" is registered']
        at = 0
        for want in wanted:
            found = text.find(want, at)
            if found < 0:
                print(f"missing, in order: {want!r}\n{text}")
                return 1
            at = found + len(want)
        if text.count("ended    Settings") != 1 or shell.returncode != 0:
            print(f"exit status {shell.returncode}\n{text}")
            return 1
        leftovers = [p.name for p in pathlib.Path(folder).iterdir() if p.name != plugin.name]
        if leftovers:
            print(f"copies left beside the plugin: {leftovers}")
            return 1
        return 0


if __name__ == "__main__":
    sys.exit(main())
