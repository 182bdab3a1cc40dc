#!/usr/bin/env bash
# Writes the state graph of each sample command into docs/graphs/: its DOT, which a test compares
# with what kepnav draws now, and its SVG for the pages (needs Graphviz's dot). The pages and their
# sample commands' headers are those of the list of patterns, docs/patterns/patterns.json.
# Usage: docs/render-graphs.sh [path/to/kepnav]   (default: build/release/apps/kepnav/kepnav)
set -euo pipefail
cd "$(dirname "$0")/.."
kepnav="${1:-build/release/apps/kepnav/kepnav}"
pairs=$(python3 -c 'import json, sys
for entry in json.load(open(sys.argv[1])): print(entry["page"], entry["header"])' \
  docs/patterns/patterns.json)
while read -r page header; do
  "$kepnav" graph "$header" > "docs/graphs/$page.dot"
  "$kepnav" graph "$header" --svg "docs/graphs/$page.svg"
done <<<"$pairs"
