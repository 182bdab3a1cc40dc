#!/usr/bin/env python3
"""The window's benchmark: `kepnav gui --play SCRIPT --quit --timings` on generated products, for
bench/run-benchmarks, or alone:

  bench/window_program.py [--kepnav PATH] [--search-bench PATH] [--sizes N...] [--folder DIR]

Each product has one root, assemblies of 1,000 parts, and a box per part. The script does what a
person does in a day's work: select, a command that waits for a pick and ends on it, hide, undo,
a command that hides the selection, show only, show all. `--timings` gives, for each action, the
window's own work (N: the session's step, the tree, the panels, the scene) and the view's redraw
after it (M); the window's start is timed from the data loaded to the window shown. Peak memory is
the process's maximum resident size, beside `kepnav run` of the same script (headless). The tree's
search is timed by kepnav_window_bench when it is built. Offscreen (QT_QPA_PLATFORM=offscreen).
"""
import argparse
import json
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PER_ASSEMBLY = 1000
ACTIONS = [
    ("select R/A5/P7", "select (a click in the tree)"),
    ("select", "clear the selection"),
    ("start ShowPropertiesHdr", "start a command that waits for a pick"),
    ("pick R/A5/P7", "a pick, and the command's end"),
    ("hide R/A5/P7", "hide (the Shown box)"),
    ("undo", "undo the hide"),
    ("select R/A5/P7", "select"),
    ("start HideSelectionHdr", "a command that hides the selection, to its end"),
    ("undo", "undo the command"),
    ("show-only R/A5", "show only an assembly"),
    ("show-all", "show all"),
    ("undo", "undo show all"),
    ("undo", "undo show only"),
]
# The limits: the window's own work per action, its start after the load, its memory.
LIMITS = {100000: {"action": 50.0, "shown": 1000.0, "memory": 1.5},
          1000000: {"action": 100.0, "shown": 5000.0, "search": 200.0}}


def product(folder, parts):
    path = os.path.join(folder, f"window-{parts}.json")
    if os.path.exists(path):
        return path
    assemblies = []
    for a in range(parts // PER_ASSEMBLY):
        x0, y0 = (a % 100) * 120.0, (a // 100) * 120.0
        assemblies.append({"name": f"A{a}", "type": "Assembly", "children": [
            {"name": f"P{p}", "type": "Part",
             "boxes": [{"at": [x0 + (p % 10) * 11.0, y0 + (p // 10 % 10) * 11.0,
                               (p // 100) * 11.0], "size": [10, 10, 10]}]}
            for p in range(PER_ASSEMBLY)]})
    data = {"types": {"Product": None, "Assembly": None, "Part": None},
            "products": [{"name": "R", "type": "Product", "children": assemblies}]}
    with open(path, "w") as f:
        json.dump(data, f, separators=(",", ":"))
    return path


def script(folder):
    path = os.path.join(folder, "window-actions.kepsession")
    with open(path, "w") as f:
        f.write("".join(line + "\n" for line, _what in ACTIONS))
    return path


def peak_kib(cmd, env):
    """Runs `cmd`; its standard error and its maximum resident size in KiB."""
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True)
    err = proc.stderr.read()
    _pid, status, usage = os.wait4(proc.pid, 0)
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        raise RuntimeError(f"{' '.join(cmd)} exited with {proc.returncode}:\n{err}")
    return err, usage.ru_maxrss


def measure_size(kepnav, folder, parts):
    data, actions = product(folder, parts), script(folder)
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    err, window_kib = peak_kib(
        [kepnav, "--data", data, "gui", "--play", actions, "--quit", "--timings"], env)
    _out, headless_kib = peak_kib([kepnav, "--data", data, "run", actions], env)
    shown = re.search(r"window shown: ([0-9.]+) ms, drawing ([0-9.]+) ms", err)
    steps = [(int(line), float(n), float(m)) for line, n, m in
             re.findall(r":(\d+): ([0-9.]+) ms, drawing ([0-9.]+) ms", err)]
    if not shown or len(steps) != len(ACTIONS):
        raise RuntimeError(f"unexpected timings from the window:\n{err}")
    return {"shown": float(shown.group(1)), "first_frame": float(shown.group(2)),
            "steps": steps, "window_kib": window_kib, "headless_kib": headless_kib}


def search_figures(binary):
    if not binary or not os.path.exists(binary):
        return {}
    out = subprocess.run([binary, "--benchmark_format=json", "--benchmark_min_time=0.2"],
                         check=True, text=True, capture_output=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
        figures[b["name"]] = b["real_time"] * scale
    return figures


def measure(kepnav, folder, sizes, search_bench=None):
    os.makedirs(folder, exist_ok=True)
    figures = {"sizes": {}, "search": search_figures(search_bench), "cores": os.cpu_count()}
    for parts in sizes:
        print(f"  the window at {parts:,} parts", file=sys.stderr)
        figures["sizes"][parts] = measure_size(kepnav, folder, parts)
    return figures


def report(figures):
    cores = figures["cores"]
    lines = ["## The window: `kepnav gui --play --timings` of generated products", "",
             f"Offscreen, on {cores} cores (bench/window_program.py). N is the window's own work "
             "for an action until it is up to date (the session's step, the tree, the panels, the "
             "scene), M the view's redraw after it; the view draws with a painter here, so M is "
             "the software floor of the 3D view's own figures, not the window's. The issue's "
             "figures of the window before the tree was made an item model are beside them.", ""]
    for parts, f in figures["sizes"].items():
        ns = [n for _line, n, _m in f["steps"]]
        ratio = f["window_kib"] / f["headless_kib"]
        lines += [f"### {parts:,} parts", "", "| action | N (ms) | M (ms) |", "|---|---:|---:|"]
        for (_line, n, m), (text, what) in zip(f["steps"], ACTIONS):
            lines.append(f"| {what} (`{text}`) | {n:.1f} | {m:.1f} |")
        lines += ["", "| figure | value | limit | before |", "|---|---:|---:|---|"]
        limit = LIMITS.get(parts, {})
        before = {100000: {"action": "a pick 1,200–2,000 ms", "shown": "1,700 ms",
                           "memory": "231 MB against 69 MB (3.3×)"}}.get(parts, {})
        lines.append(f"| the window's work, the most of any action (ms) | {max(ns):.1f} | "
                     f"{limit.get('action', '—')} | {before.get('action', '—')} |")
        lines.append(f"| shown after the load, the first frame apart (ms) | {f['shown']:.1f} | "
                     f"{limit.get('shown', '—')} | {before.get('shown', '—')} |")
        lines.append(f"| the first frame (ms) | {f['first_frame']:.1f} | — | — |")
        lines.append(f"| peak memory: window / headless (MiB) | {f['window_kib'] / 1024:.0f} / "
                     f"{f['headless_kib'] / 1024:.0f} ({ratio:.2f}×) | "
                     f"{str(limit['memory']) + '×' if 'memory' in limit else '—'} | "
                     f"{before.get('memory', '—')} |")
        lines.append("")
    if figures["search"]:
        lines += ["### The tree's search (kepnav_window_bench)", "",
                  "| case | 100,000 parts (ms) | 1,000,000 parts (ms) |", "|---|---:|---:|"]
        for case in ("a-part-in-each-assembly", "nothing", "names-in-a-vector-baseline"):
            row = [figures["search"].get(f"TreeSearch/{case}/{n}") for n in (100000, 1000000)]
            lines.append(f"| {case} | " + " | ".join(f"{v:.1f}" if v is not None else "—"
                                                     for v in row) + " |")
        lines += ["", f"Limit at 1,000,000 parts: {LIMITS[1000000]['search']:.0f} ms.", ""]
    return lines


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--kepnav", default=os.path.join(ROOT, "build", "release", "apps",
                                                         "kepnav", "kepnav"))
    parser.add_argument("--search-bench", default=os.path.join(ROOT, "build", "release", "bench",
                                                               "kepnav_window_bench"))
    parser.add_argument("--sizes", type=int, nargs="+", default=[100000, 1000000])
    parser.add_argument("--folder", default=os.path.join(ROOT, "build", "window-bench"))
    args = parser.parse_args()
    print("\n".join(report(measure(args.kepnav, args.folder, args.sizes, args.search_bench))))


if __name__ == "__main__":
    main()
