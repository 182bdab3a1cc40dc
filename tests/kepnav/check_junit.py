#!/usr/bin/env python3
"""kepnav run --junit, read by an XML parser as a CI system reads it: the report of scripts whose
names and failures hold markup characters, control bytes and bytes that are not UTF-8 parses, has
one test case a script, and its failure names the file, the line, what was expected and what
happened.

    check_junit.py KEPNAV SAMPLES_PLUGIN
"""
import pathlib
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def main() -> int:
    kepnav, plugin = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        passing = root / "passes.kepsession"
        passing.write_bytes(b"start CountPartsHdr\nexpect ended\n")
        odd = root / "odd &<\">.kepsession"
        odd.write_bytes(b'start CountPartsHdr\nexpect message "x \x01\x1b <&> \xff\xfe \xc3\xa9"\n')
        report = root / "report.xml"
        run = subprocess.run([kepnav, "--no-samples", "--plugin", plugin, "run", "--keep-going",
                              "--junit", str(report), str(passing), str(odd)],
                             capture_output=True, check=False)
        if run.returncode != 1:
            print(f"exit status {run.returncode}, expected 1\n{run.stderr.decode(errors='replace')}")
            return 1
        suite = ElementTree.parse(report).getroot().find("testsuite")
        cases = suite.findall("testcase")
        problems = []
        if [c.get("name") for c in cases] != [passing.name, odd.name]:
            problems.append(f"test cases {[c.get('name') for c in cases]}")
        if (suite.get("tests"), suite.get("failures")) != ("2", "1"):
            problems.append(f"counts {suite.attrib}")
        failure = cases[-1].find("failure") if cases else None
        text = failure.text if failure is not None else ""
        for want in [f"{odd}:2: expect message", 'expected a message box "x \\x01\\x1B <&> \\xFF\\xFE é"',
                     'actual   "39 parts in Bike"']:
            if want not in text:
                problems.append(f"no {want!r} in the failure: {text!r}")
        for problem in problems:
            print(problem)
        return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
