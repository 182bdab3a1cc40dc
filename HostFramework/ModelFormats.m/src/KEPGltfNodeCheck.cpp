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
  if (!text) return "its binary header names no JSON chunk that the file holds";
  if (text->empty()) return std::nullopt;  // an empty file: the reader says so
  // Parsed here, strictly (glTF's JSON is UTF-8): what this parser refuses is never handed to
  // the reader, whose own parser takes more and then follows what it took without looking back.
  // A key given twice in one object is refused: this parser would keep the last, the reader's
  // the first, and the two would not see the same tree.
  std::vector<std::vector<std::string>> keys;
  std::string twice;
  const nlohmann::json::parser_callback_t onEvent = [&](int, nlohmann::json::parse_event_t event,
                                                        nlohmann::json& parsed) {
    if (event == nlohmann::json::parse_event_t::object_start) keys.emplace_back();
    if (event == nlohmann::json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
    if (event == nlohmann::json::parse_event_t::key && !keys.empty() && twice.empty()) {
      const std::string key = parsed.get<std::string>();
      for (const std::string& known : keys.back())
        if (known == key) twice = key;
      keys.back().push_back(key);
    }
    return true;
  };
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(*text, onEvent);
  } catch (const nlohmann::json::exception& e) {
    std::string why = e.what();
    if (const auto at = why.find("] "); at != std::string::npos) why = why.substr(at + 2);
    // What it read last may be the bytes that are not text: they are not repeated.
    if (const auto at = why.find("; last read:"); at != std::string::npos) why.resize(at);
    return "its JSON cannot be parsed: " + why;
  }
  if (!twice.empty())
    return "its JSON gives the key " + KEPText::Quoted(twice) + " twice in one object";
  // The reader takes the kinds of the top-level members for granted: they are checked here.
  if (!doc.is_object()) return "its JSON is not an object, as glTF's is";
  for (const char* list :
       {"scenes", "nodes", "meshes", "accessors", "bufferViews", "buffers", "materials", "textures",
        "images", "samplers", "skins", "cameras", "animations"}) {
    if (!doc.contains(list)) continue;
    if (!doc[list].is_array()) return std::string("its \"") + list + "\" is not a list";
    for (const nlohmann::json& item : doc[list])
      if (!item.is_object())
        return std::string("its \"") + list + "\" holds something not an object";
  }
  for (const char* object : {"asset", "extensions", "extras"})
    if (doc.contains(object) && !doc[object].is_object())
      return std::string("its \"") + object + "\" is not an object";
  if (doc.contains("scene") && (!doc["scene"].is_number_unsigned() || !doc.contains("scenes") ||
                                doc["scene"].get<std::uint64_t>() >= doc["scenes"].size()))
    return "its \"scene\" names no scene it has";
  if (!doc.contains("nodes")) return std::nullopt;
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
        return "its nodes cannot be read: " + NodeName(nodes, n) + " names a child " +
               child.dump() + " of " + std::to_string(count) + " nodes";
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
      if (state[child] == kOnPath)
        return "its nodes cannot be read: " + NodeName(nodes, child) + " is its own ancestor";
      if (state[child] == kDone) continue;
      if (static_cast<int>(line.size()) >= maxDepth)
        return "its nodes nest deeper than " + std::to_string(maxDepth) +
               " levels (the limit) at " + NodeName(nodes, child);
      state[child] = kOnPath;
      line.push_back({child, 0});
    }
  }
  return std::nullopt;
}
