"""The host program's benchmarks, for bench/run-benchmarks: `kepnav run` of generated session
scripts, its instructions per action and its memory by script length, and how many scripts a
second it plays in one process at a time and in parallel jobs.

The scripts are made of blocks that each start a sample command, play it to its end and check what
the user sees, so that a script can be as long as wished and nothing is left over between blocks.
"""
import os
import re
import subprocess
import time

# Each block ends its command; none changes the sample data, so the blocks can repeat for ever.
BLOCKS = [
    """start CountPartsHdr
expect hook Finalize
expect message "39 parts in Bike"
expect ended""",
    """click-starter SettingsStr
expect dialog SettingsDialog
expect waiting
ok
expect hook Finalize
expect ended""",
    """start ShowPropertiesHdr
expect waiting
pick Bike/Saddle/SaddleTop
expect hook TreatASelection Saddle
expect message "Saddle: Part, in Bike"
expect ended""",
    """select
start CollectPartsHdr
expect dialog CollectDialog
pick Bike/Fork/Crown
expect hook TreatASelection Crown
expect waiting
pick Bike/Cockpit/Stem
ok
expect hook Finalize
expect message "2 parts collected: Crown, Stem"
expect ended""",
    """select
start MeasureDistanceHdr
pick Bike/Frame/TopTube
expect hook TreatASelection TopTube
expect waiting
pick Bike/FrontWheel/FrontTire
expect hook TreatASecondSelection FrontTire
expect ended""",
]

LONG, SHORT = 10000, 1000  # script lengths, in lines
SCRIPTS = 1000             # scripts played for the throughput
SCRIPT_LINES = 25          # lines of each of those


def script(lines):
    """A script of `lines` lines (whole blocks, the last cut where the count ends) and its number
    of actions (the lines that are not expectations)."""
    out = []
    i = 0
    while len(out) < lines:
        out += BLOCKS[i % len(BLOCKS)].split("\n")
        i += 1
    out = out[:lines]
    return "\n".join(out) + "\n", sum(1 for line in out if not line.startswith("expect"))


def write(folder, name, lines):
    text, actions = script(lines)
    path = os.path.join(folder, name)
    with open(path, "w") as f:
        f.write(text)
    return path, actions


def run(cmd):
    """Runs a command to its end; its exit status and peak memory (KiB), as GNU time tells it (a
    child of this interpreter would count the interpreter's pages it was forked with)."""
    with open(os.devnull, "w") as devnull:
        p = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=devnull,
                           stderr=subprocess.PIPE, text=True)
    last = p.stderr.strip().splitlines()[-1:] or ["0"]
    return p.returncode, int(last[0]) if last[0].isdigit() else 0


def instructions(cmd, out="/dev/null"):
    p = subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + cmd,
                       text=True, capture_output=True)
    m = re.search(r"Collected : (\d+)", p.stderr)
    if p.returncode != 0 or not m:
        raise RuntimeError(f"{' '.join(cmd)}: {p.stderr.strip().splitlines()[-1:]}")
    return int(m.group(1))


# The steps of an action: the functions whose cost, callees included, makes each row. The runner's
# row is its own, the event it starts taken out; the recorder's is part of the event's.
STEPS = [
    ("reading and parsing the script", r"kepnav::(ParseSession|ReadInputFile)\("),
    ("checking it before it runs", r"kepnav::ScriptCheck::Check(\[abi:cxx11\])?\("),
    ("the runner around the event", r"kepnav::SessionRunner::Run\("),
    ("the event: engine, library, sample commands, session", r"KEPCommandEngine::RunEvent\("),
    ("within the event, the transcript recorder", r"kepnav::TranscriptRecorder::On\w+\("),
    ("printing the transcript", r"kepnav::TranscriptPrinter::(Print|Flush)\("),
]


def inclusive(profile):
    """Each function's cost with its callees, from a callgrind output file; a recursive call's own
    entry and the lambdas inside a function are left out, as the function's cost holds them."""
    out = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", profile],
                         text=True, capture_output=True, check=True).stdout
    costs = {}
    for line in out.splitlines():
        m = re.match(r"\s*([\d,]+) \([^)]*\)\s+(.*?)(\s+\[.*\])?$", line)
        if m and not m.group(2).endswith("'2") and "{lambda" not in m.group(2):
            costs[m.group(2)] = costs.get(m.group(2), 0) + int(m.group(1).replace(",", ""))
    return costs


def steps(short_profile, long_profile, actions):
    """Instructions per action of each step (STEPS), and of the rest."""
    short, long = inclusive(short_profile), inclusive(long_profile)

    def per_action(pattern):
        matching = lambda costs: sum(v for k, v in costs.items() if re.search(pattern, k))
        return (matching(long) - matching(short)) / actions

    rows = {name: per_action(pattern) for name, pattern in STEPS}
    rows["the runner around the event"] -= rows[STEPS[3][0]]
    total = (long["PROGRAM TOTALS"] - short["PROGRAM TOTALS"]) / actions
    rest = total - sum(v for k, v in rows.items() if not k.startswith("within "))
    return list(rows.items()) + [("the rest: start, the loop, the script kept and freed", rest)]


def measure(kepnav, folder, jobs, quick=False):
    """The figures: instructions per action (the long script's count less the short one's, over
    the actions between), peak memory of each, and scripts per second at 1 and `jobs` jobs."""
    os.makedirs(folder, exist_ok=True)
    long_path, long_actions = write(folder, "long.kepsession", LONG)
    short_path, short_actions = write(folder, "short.kepsession", SHORT)
    figures = {"actions": long_actions}
    profiles = [os.path.join(folder, f"{name}.callgrind") for name in ("long", "short")]
    figures["per_action"] = ((instructions([kepnav, "run", long_path], profiles[0]) -
                              instructions([kepnav, "run", short_path], profiles[1])) /
                             (long_actions - short_actions))
    try:
        figures["steps"] = steps(profiles[1], profiles[0], long_actions - short_actions)
    except (subprocess.CalledProcessError, KeyError, OSError) as error:
        print(f"  host program steps: {error}")
        figures["steps"] = []
    for name, path in (("long", long_path), ("short", short_path)):
        status, peak = run([kepnav, "run", path])
        if status != 0:
            raise RuntimeError(f"kepnav run {path} exited with {status}")
        figures[f"{name}_kib"] = peak
    count = 100 if quick else SCRIPTS
    many = [write(folder, f"s{i}.kepsession", SCRIPT_LINES)[0] for i in range(count)]
    figures["scripts"] = count
    for label, n in (("one", 1), ("all", jobs)):
        start = time.monotonic()
        status, _ = run([kepnav, "run", "--jobs", str(n)] + many)
        if status != 0:
            raise RuntimeError(f"kepnav run --jobs {n} exited with {status}")
        figures[f"{label}_per_s"] = count / (time.monotonic() - start)
        figures[f"{label}_jobs"] = n
    return figures


def report(figures, fmt):
    """The section of docs/benchmarks.md, and the target rows."""
    if not figures:
        return [], []
    lines = ["## Host program: `kepnav run` of generated scripts", "",
             f"Scripts made of blocks that start a sample command, play it to its end and check "
             f"what the user sees (bench/host_program.py). Instructions per action under callgrind: "
             f"(the {LONG:,}-line script − the {SHORT:,}-line one) / the actions between, the whole "
             f"process (reading and checking the script, the session, the transcript). Peak memory "
             f"is the process's maximum resident size. Throughput: {figures['scripts']:,} scripts of "
             f"{SCRIPT_LINES} lines, wall time of one `kepnav run --jobs N` of them all.", "",
             "| figure | value |", "|---|---:|",
             f"| actions in the {LONG:,}-line script | {figures['actions']:,} |",
             f"| instructions per action | {fmt(figures['per_action'])} |",
             f"| peak memory, {SHORT:,} lines (KiB) | {figures['short_kib']:,} |",
             f"| peak memory, {LONG:,} lines (KiB) | {figures['long_kib']:,} |",
             f"| scripts per second, --jobs {figures['one_jobs']} | {fmt(figures['one_per_s'])} |",
             f"| scripts per second, --jobs {figures['all_jobs']} (nproc) | "
             f"{fmt(figures['all_per_s'])} |", ""]
    if figures.get("steps"):
        lines += ["An action by step (instructions per action, as the two runs differ):", "",
                  "| step | instructions |", "|---|---:|"]
        lines += [f"| {name} | {fmt(value)} |" for name, value in figures["steps"]]
        lines += [""]
    growth = figures["long_kib"] - figures["short_kib"]
    rows = [
        ("Host: instructions per action of a generated script", fmt(figures["per_action"]),
         "20,000", figures["per_action"] <= 20000),
        (f"Host: memory growth from {SHORT:,} to {LONG:,} lines (KiB; the script's own text and "
         "steps, read whole before it runs, are most of it)", f"{growth:,}", "–", None),
    ]
    return lines, rows
