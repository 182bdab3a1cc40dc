// A check of a glTF file's node tree before Open CASCADE's reader sees it: that reader follows
// children without looking back, so a node that is its own ancestor would take it down, and a
// chain nested deeper than the stack would too. Reads the JSON of a .gltf or of a .glb's first
// chunk; what else the reader checks (buffers, accessors) is left to it.
#pragma once

#include <optional>
#include <string>

/// What is wrong with the nodes ("node 3 ("Wheel") is its own ancestor"), or with the JSON that
/// holds them (not UTF-8, not JSON, a .glb whose JSON chunk is not there), or none. `maxDepth`:
/// the deepest nesting allowed.
std::optional<std::string> KEPCheckGltfNodes(const std::string& path, int maxDepth);
