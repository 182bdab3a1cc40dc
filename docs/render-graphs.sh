#!/usr/bin/env bash
# Writes the state graph of each sample command into docs/graphs/: its DOT, which a test compares
# with what kepnav draws now, and its SVG for the pages (needs Graphviz's dot).
# Usage: docs/render-graphs.sh [path/to/kepnav]   (default: build/release/apps/kepnav/kepnav)
set -euo pipefail
cd "$(dirname "$0")/.."
kepnav="${1:-build/release/apps/kepnav/kepnav}"
for pair in only-operation:CountPartsHdr dlg-then-operation:SettingsHdr \
            one-sel-then-operation:ShowPropertiesHdr one-sel-and-dlg-then-operation:CollectPartsHdr \
            two-sel-then-operation:MeasureDistanceHdr multiple-sel-and-operation:HideSelectionHdr \
            multiple-sel-and-dlg-then-operation:RenamePartsHdr plm-doc-chooser:OpenDocumentsHdr \
            selection-filter:ReviewPartHdr; do
  "$kepnav" graph "${pair#*:}" > "docs/graphs/${pair%%:*}.dot"
  "$kepnav" graph "${pair#*:}" --svg "docs/graphs/${pair%%:*}.svg"
done
