"""Drives `kepnav shell` through a pseudo-terminal for one short session, as a user would: help,
a completion, a command whose message box waits for Enter, an expectation, a dialog's field
completed and set, quit."""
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
    # Completion of a header name: "CountPartsH" + Tab gives "CountPartsHdr".
    ("start CountPartsH\t\r", "[Enter]"),
    (None, None),
    ("\r", "kepnav> "),
    ("expect message \"39 parts in Bike\"\r", "ok"),
    (None, "kepnav> "),
    ("expect waiting\r", "FAILED"),
    (None, "kepnav> "),
    # The fields of the dialog shown complete too: "ShowFa" + Tab gives "ShowFasteners".
    ("start SettingsHdr\r", "kepnav> "),
    ("set ShowFa\t off\r", "kepnav> "),
    ("expect field ShowFasteners off\r", "ok"),
    (None, "kepnav> "),
    ("cancel\r", "[Enter]"),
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
             'changed  SettingsDialog.ShowFasteners: "on" -> "off"', "Settings left unchanged"]:
    if must not in screen:
        raise SystemExit(f"missing {must!r} on the screen:\n{screen}")
if os.waitstatus_to_exitcode(status) != 0:
    raise SystemExit(f"the shell exited with {os.waitstatus_to_exitcode(status)}:\n{screen}")
print("shell session as expected")
