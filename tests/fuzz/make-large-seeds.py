#!/usr/bin/env python3
"""Writes large seed inputs for the fuzz targets into the folder given: a data file of some 20,000
objects (a wide assembly, a deep chain, a long chain of types, documents) and a session script of
some 10,000 lines with every kind of line end, so that the fuzzers start from inputs of the size
that broke the readers, not only from the small samples.

  tests/fuzz/make-large-seeds.py DATA_DIR SCRIPT_DIR
"""
import json
import sys

data_dir, script_dir = sys.argv[1], sys.argv[2]

types = {"Product": None, "Part": None}
for t in range(1, 2000):
    types[f"T{t}"] = "Part" if t == 1 else f"T{t - 1}"
wide = [{"name": f"P{i}", "type": f"T{1 + i % 1999}"} for i in range(15000)]
deep = {"name": "D0", "type": "Part"}
node = deep
for d in range(1, 100):
    child = {"name": f"D{d}", "type": "Part"}
    node["children"] = [child]
    node = child
data = {
    "types": types,
    "products": [{"name": "Big", "type": "Product", "children": wide + [deep]}],
    "documents": [{"name": f"Doc{i}", "type": "Drawing", "id": f"DOC-{i}"} for i in range(3000)],
}
with open(f"{data_dir}/large.json", "w") as out:
    json.dump(data, out, indent=1)

lines = []
for i in range(10000):
    lines.append(["select Big/P%d" % i, "pick Big/P%d  # a comment" % i, "expect hook TreatASelection \"P %d\"" % i,
                  "", "start CountPartsHdr"][i % 5])
ends = ["\n", "\r\n", "\r"]
text = "\ufeff" + "".join(line + ends[i % 3] for i, line in enumerate(lines))
with open(f"{script_dir}/large.kepsession", "w", encoding="utf-8", newline="") as out:
    out.write(text)
