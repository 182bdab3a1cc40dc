#include "KEPGltfNodeCheck.h"

#include "KEPText.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

/// The JSON text of the file: all of a .gltf, the first chunk of a .glb.
std::optional<std::string> JsonOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!bytes.starts_with("glTF")) return bytes;
  if (bytes.size() < 20) return std::nullopt;
  std::uint32_t length = 0;
  std::memcpy(&length, bytes.data() + 12, 4);
  if (std::memcmp(bytes.data() + 16, "JSON", 4) != 0 || length > bytes.size() - 20)
    return std::nullopt;
  return bytes.substr(20, length);
}

std::string NodeName(const nlohmann::json& nodes, std::size_t at) {
  std::string text = "node " + std::to_string(at);
  const nlohmann::json& node = nodes[at];
  if (node.is_object() && node.contains("name") && node["name"].is_string())
    text += " (" + KEPText::Quoted(node["name"].get<std::string>()) + ")";
  return text;
}

}  // namespace

std::optional<std::string> KEPCheckGltfNodes(const std::string& path, int maxDepth) {
  const std::optional<std::string> text = JsonOf(path);
  if (!text) return std::nullopt;
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("nodes")) return std::nullopt;
  const nlohmann::json& nodes = doc["nodes"];
  if (!nodes.is_array()) return std::nullopt;
  const std::size_t count = nodes.size();
  // Each node's children, checked to be nodes.
  std::vector<std::vector<std::size_t>> children(count);
  for (std::size_t n = 0; n < count; ++n) {
    if (!nodes[n].is_object() || !nodes[n].contains("children")) continue;
    const nlohmann::json& list = nodes[n]["children"];
    if (!list.is_array()) continue;
    for (const nlohmann::json& child : list) {
      if (!child.is_number_unsigned() || child.get<std::uint64_t>() >= count)
        return NodeName(nodes, n) + " names a child " + child.dump() + " of " +
               std::to_string(count) + " nodes";
      children[n].push_back(child.get<std::size_t>());
    }
  }
  // Walked from every node, so that a cycle no scene reaches is found too; each node once.
  enum : unsigned char { kNew, kOnPath, kDone };
  std::vector<unsigned char> state(count, kNew);
  struct Step {
    std::size_t node;
    std::size_t next;  // the child to go into next
  };
  for (std::size_t start = 0; start < count; ++start) {
    if (state[start] != kNew) continue;
    std::vector<Step> line{{start, 0}};
    state[start] = kOnPath;
    while (!line.empty()) {
      Step& step = line.back();
      if (step.next == children[step.node].size()) {
        state[step.node] = kDone;
        line.pop_back();
        continue;
      }
      const std::size_t child = children[step.node][step.next++];
      if (state[child] == kOnPath) return NodeName(nodes, child) + " is its own ancestor";
      if (state[child] == kDone) continue;
      if (static_cast<int>(line.size()) >= maxDepth)
        return "the nodes nest deeper than " + std::to_string(maxDepth) +
               " levels (the limit) at " + NodeName(nodes, child);
      state[child] = kOnPath;
      line.push_back({child, 0});
    }
  }
  return std::nullopt;
}
