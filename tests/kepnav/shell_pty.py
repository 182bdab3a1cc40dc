"""Drives `kepnav shell` through a pseudo-terminal for one short session, as a user would: help,
completions, commands whose message box waits for Enter (one answered by typing on), expectations,
a dialog's field completed and set, a resume with nothing suspended, quit."""
import os
import pty
import select
import sys
import time

KEPNAV, PLUGIN = sys.argv[1], sys.argv[2]
DEADLINE = time.monotonic() + 60


def read_until(fd, marker, seen):
    while marker not in seen[0]:
        left = DEADLINE - time.monotonic()
        if left <= 0:
            raise SystemExit(f"timed out waiting for {marker!r}; screen so far:\n{seen[0]}")
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        try:
            chunk = os.read(fd, 4096).decode("utf-8", "replace")
        except OSError:
            raise SystemExit(f"the shell ended before {marker!r}; screen so far:\n{seen[0]}")
        if not chunk:
            raise SystemExit(f"the shell ended before {marker!r}; screen so far:\n{seen[0]}")
        seen[0] += chunk
    # What follows the marker stays for the next wait.
    at = seen[0].index(marker) + len(marker)
    before, seen[0] = seen[0][:at], seen[0][at:]
    return before


pid, fd = pty.fork()
if pid == 0:
    os.execv(KEPNAV, [KEPNAV, "--plugin", PLUGIN, "shell"])

seen = [""]
steps = [
    (None, "kepnav> "),
    ("help\r", "expect hook NAME [ARG...]"),
    (None, "kepnav> "),
    # Completion after start offers headers only: "CountP" + Tab gives "CountPartsHdr", not the
    # "CountParts" that a header and its starter have in common.
    ("start CountP\t\r", "[Enter]"),
    # A line typed at the box's prompt closes the box and is the next line, not lost.
    ("expect message \"39 parts in Bike\"\r", "ok"),
    (None, "kepnav> "),
    ("expect waiting\r", "FAILED"),
    (None, "kepnav> "),
    # After click-starter, the starters.
    ("click-starter CountP\t\r", "[Enter]"),
    ("\r", "kepnav> "),
    ("resume\r", "no command is suspended"),
    (None, "kepnav> "),
    # The fields of the dialog shown complete too: "ShowFa" + Tab gives "ShowFasteners".
    ("start SettingsHdr\r", "kepnav> "),
    ("set ShowFa\t off\r", "kepnav> "),
    # After `set FIELD`, the texts that the field offers: "Units c" + Tab gives "cm".
    ("set Units c\t\r", "kepnav> "),
    ("expect field Units cm\r", "ok"),
    (None, "kepnav> "),
    ("expect field ShowFasteners off\r", "ok"),
    (None, "kepnav> "),
    ("cancel\r", "[Enter]"),
    ("\r", "kepnav> "),
    # A path completes up to the `/` after an object with children, with no blank after it, so
    # that the part under it completes next: "Bike/Fra" + Tab, "TopT" + Tab.
    ("select Bike/Fra\tTopT\t\r", "kepnav> "),
    ("start ShowPropertiesHdr\r", "[Enter]"),
    ("\r", "kepnav> "),
    ("quit\r", None),
]
screen = ""
for send, wait in steps:
    if send:
        os.write(fd, send.encode())
    if wait:
        screen += read_until(fd, wait, seen)

_, status = os.waitpid(pid, 0)
screen += seen[0]
for must in ["Information", "39 parts in Bike", "started  CountParts", "ended    CountParts",
             "started  CountParts#2", "expect message \"39 parts in Bike\"  ok",
             'changed  SettingsDialog.ShowFasteners: "on" -> "off"', "Settings left unchanged",
             "TopTube: Tube, in Frame"]:
    if must not in screen:
        raise SystemExit(f"missing {must!r} on the screen:\n{screen}")
# What happened is told in order: the hook that wrote the message comes before its box.
hook = screen.find("hook     CountParts::Finalize()")
box = screen.find("| 39 parts in Bike")
if hook < 0 or box < 0 or hook > box:
    raise SystemExit(f"the hook is not told before its box:\n{screen}")
if os.waitstatus_to_exitcode(status) != 0:
    raise SystemExit(f"the shell exited with {os.waitstatus_to_exitcode(status)}:\n{screen}")
print(screen if os.environ.get("SHOW") else "shell session as expected")
