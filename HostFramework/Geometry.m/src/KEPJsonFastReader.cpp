#include "KEPJsonFastReader.h"

#include "KEPPositionIndex.h"
#include "KEPTypeTableKeys.h"

#include <simdjson.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

namespace od = simdjson::ondemand;

/// The parser's document, with the one question its interface leaves open: whether anything
/// follows the root value (the checking reader refuses a file with more after it).
class WholeDocument : public od::document {
 public:
  explicit WholeDocument(od::document&& parsed) noexcept : od::document(std::move(parsed)) {}
  bool AtEnd() const noexcept { return iter.at_end(); }
};

/// Objects nested deeper than this are left to the checking reader, whose limit counts every
/// level of the text (an object's list of children is a level of its own).
constexpr int kMaxObjectDepth = 100;
/// As the checking reader counts them.
constexpr std::size_t kMaxItems = UINT32_MAX - 1;

// Bits of the keys seen, by the place they are allowed.
constexpr unsigned kTypes = 1, kProducts = 2, kDocuments = 4;
constexpr unsigned kName = 1, kType = 2, kChildren = 4, kId = 8, kBoxes = 16, kPlacement = 32;
constexpr unsigned kRevision = 64, kState = 128, kDate = 256;  // a document's, optional
constexpr unsigned kAt = 1, kSize = 2;

/// A non-empty string without control characters: a raw one is an error, an escaped one is not,
/// and which it was only the checking reader tells.
bool TakeText(od::value& value, std::string& into) {
  std::string_view text;
  if (value.get_string().get(text) || text.empty()) return false;
  if (std::any_of(text.begin(), text.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    return false;
  into.assign(text);
  return true;
}

/// Three finite numbers; each above 0 when `positive`.
bool TakeTriple(od::value& value, std::array<double, 3>& into, bool positive) {
  od::array numbers;
  if (value.get_array().get(numbers)) return false;
  std::size_t taken = 0;
  for (auto item : numbers) {
    double number = 0;
    if (item.get_double().get(number) || taken == 3 || !std::isfinite(number) ||
        (positive && !(number > 0)))
      return false;
    into[taken++] = number;
  }
  return taken == 3;
}

class Walker {
 public:
  explicit Walker(KEPModelData& out) : _out(out) {}

  bool Root(od::document& document);

 private:
  bool Types(od::value& value);
  bool Object(od::value& value, std::size_t parent, int depth);
  bool Objects(od::value& value, std::size_t parent, int depth);
  bool Boxes(od::value& value, std::size_t object);
  bool Documents(od::value& value);

  KEPModelData& _out;
};

bool Walker::Root(od::document& document) {
  od::object root;
  if (document.get_object().get(root)) return false;
  unsigned seen = 0;
  for (auto field : root) {
    std::string_view key;
    od::value value;
    if (field.unescaped_key().get(key) || field.value().get(value)) return false;
    const unsigned bit = key == "products"    ? kProducts
                         : key == "types"     ? kTypes
                         : key == "documents" ? kDocuments
                                              : 0;
    if (bit == 0 || (seen & bit)) return false;
    seen |= bit;
    const bool ok = bit == kProducts ? Objects(value, KEPObjectSpec::kNoParent, 1)
                    : bit == kTypes  ? Types(value)
                                     : Documents(value);
    if (!ok) return false;
  }
  // Without a table of types no object's type is defined.
  return (seen & (kProducts | kTypes)) == (kProducts | kTypes) && !_out.objects.empty();
}

bool Walker::Types(od::value& value) {
  od::object table;
  if (value.get_object().get(table)) return false;
  for (auto field : table) {
    std::string_view key;
    od::value parent;
    if (field.unescaped_key().get(key) || key.empty() || _out.types.size() == kMaxItems ||
        std::any_of(key.begin(), key.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }) ||
        field.value().get(parent))
      return false;
    KEPTypeSpec& type = _out.types.emplace_back();
    type.type.assign(key);
    bool root = false;
    if (parent.is_null().get(root)) return false;
    if (!root && !TakeText(parent, type.parent)) return false;
  }
  return true;
}

bool Walker::Objects(od::value& value, std::size_t parent, int depth) {
  od::array list;
  if (value.get_array().get(list)) return false;
  for (auto item : list) {
    od::value object;
    if (item.get(object) || !Object(object, parent, depth)) return false;
  }
  return true;
}

bool Walker::Object(od::value& value, std::size_t parent, int depth) {
  od::object fields;
  if (depth > kMaxObjectDepth || _out.objects.size() == kMaxItems || value.get_object().get(fields))
    return false;
  const std::size_t at = _out.objects.size();
  _out.objects.push_back({{}, {}, parent});
  unsigned seen = 0;
  for (auto field : fields) {
    std::string_view key;
    od::value member;
    if (field.unescaped_key().get(key) || field.value().get(member)) return false;
    const unsigned bit = key == "name"        ? kName
                         : key == "type"      ? kType
                         : key == "children"  ? kChildren
                         : key == "boxes"     ? kBoxes
                         : key == "placement" ? kPlacement
                                              : 0;
    if (bit == 0 || (seen & bit)) return false;
    seen |= bit;
    bool ok = false;
    switch (bit) {
      case kName:
        ok = TakeText(member, _out.objects[at].name) &&
             _out.objects[at].name.find('/') == std::string::npos;
        break;
      case kType:
        ok = TakeText(member, _out.objects[at].type);
        break;
      case kChildren:
        ok = Objects(member, at, depth + 1);
        break;
      case kBoxes:
        ok = Boxes(member, at);
        break;
      default:
        ok = TakeTriple(member, _out.objects[at].placement, false);
        break;
    }
    if (!ok) return false;
  }
  return (seen & (kName | kType)) == (kName | kType);
}

bool Walker::Boxes(od::value& value, std::size_t object) {
  od::array list;
  if (value.get_array().get(list)) return false;
  for (auto item : list) {
    od::object fields;
    if (item.get_object().get(fields)) return false;
    KEPBoxSpec box;
    unsigned seen = 0;
    for (auto field : fields) {
      std::string_view key;
      od::value member;
      if (field.unescaped_key().get(key) || field.value().get(member)) return false;
      const unsigned bit = key == "at" ? kAt : key == "size" ? kSize : 0;
      if (bit == 0 || (seen & bit) ||
          !TakeTriple(member, bit == kAt ? box.at : box.size, bit == kSize))
        return false;
      seen |= bit;
    }
    if (seen != (kAt | kSize)) return false;
    _out.objects[object].boxes.push_back(box);
  }
  return true;
}

bool Walker::Documents(od::value& value) {
  od::array list;
  if (value.get_array().get(list)) return false;
  for (auto item : list) {
    od::object fields;
    if (item.get_object().get(fields)) return false;
    KEPDocumentSpec& document = _out.documents.emplace_back();
    unsigned seen = 0;
    for (auto field : fields) {
      std::string_view key;
      od::value member;
      if (field.unescaped_key().get(key) || field.value().get(member)) return false;
      const unsigned bit = key == "name"       ? kName
                           : key == "type"     ? kType
                           : key == "id"       ? kId
                           : key == "revision" ? kRevision
                           : key == "state"    ? kState
                           : key == "date"     ? kDate
                                               : 0;
      std::string* text = bit == kName       ? &document.name
                          : bit == kType     ? &document.type
                          : bit == kId       ? &document.id
                          : bit == kRevision ? &document.revision
                          : bit == kState    ? &document.state
                                             : &document.date;
      if (bit == 0 || (seen & bit) || !TakeText(member, *text)) return false;
      seen |= bit;
    }
    if ((seen & (kName | kType | kId)) != (kName | kType | kId)) return false;
  }
  return true;
}

// The checks that need the whole file: names against names, types against the table.

/// Each type's key once, each parent in the table, no cycle of parents; the index of the table
/// is left in `index`.
bool TypesHold(const KEPModelData& data, KEPPositionIndex& index) {
  const auto count = static_cast<std::uint32_t>(data.types.size());
  if (index.Build(count, KEPTypeKeys{&data.types}) != KEPPositionIndex::kNone) return false;
  std::vector<std::uint32_t> parents;
  index.FindAll(count, KEPTypeParentQueries{&data.types}, parents);
  // Each type is walked up once: a walk stops at a type already known to reach a root.
  enum : char { kUnseen, kWalking, kReachesRoot };
  std::vector<char> state(count, kUnseen);
  std::vector<std::uint32_t> walked;
  for (std::uint32_t start = 0; start < count; ++start) {
    walked.clear();
    for (std::uint32_t at = start; state[at] != kReachesRoot;) {
      if (state[at] == kWalking) return false;
      state[at] = kWalking;
      walked.push_back(at);
      if (data.types[at].parent.empty()) break;
      if (parents[at] == KEPPositionIndex::kNone) return false;
      at = parents[at];
    }
    for (std::uint32_t w : walked) state[w] = kReachesRoot;
  }
  return true;
}

/// Every object's type is in the table (objects come in runs of one type: one look-up a run).
bool ObjectTypesHold(const KEPModelData& data, const KEPPositionIndex& index) {
  std::vector<std::uint32_t> runs;  // the first object of each
  for (std::size_t i = 0; i < data.objects.size(); ++i)
    if (i == 0 || data.objects[i].type != data.objects[i - 1].type)
      runs.push_back(static_cast<std::uint32_t>(i));
  struct RunTypes {
    const KEPModelData* data;
    const std::vector<std::uint32_t>* runs;
    const std::string& TypeOf(std::uint32_t q) const { return data->objects[(*runs)[q]].type; }
    std::uint64_t Hash(std::uint32_t q) const { return KEPNameHash(TypeOf(q)); }
    bool IsIt(std::uint32_t q, std::uint32_t at) const { return data->types[at].type == TypeOf(q); }
  };
  std::vector<std::uint32_t> found;
  index.FindAll(static_cast<std::uint32_t>(runs.size()), RunTypes{&data, &runs}, found);
  return std::find(found.begin(), found.end(), KEPPositionIndex::kNone) == found.end();
}

/// No two siblings share a name, nor two documents.
bool NamesHold(const KEPModelData& data) {
  struct SiblingKeys {
    const std::vector<KEPObjectSpec>* objects;
    std::uint64_t Hash(std::uint32_t at) const {
      const KEPObjectSpec& o = (*objects)[at];
      return KEPNameHash(o.name) ^ (0x9e3779b97f4a7c15u * (o.parent + 1));
    }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*objects)[a].parent == (*objects)[b].parent &&
             (*objects)[a].name == (*objects)[b].name;
    }
  };
  struct DocumentKeys {
    const std::vector<KEPDocumentSpec>* documents;
    std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*documents)[at].name); }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return (*documents)[a].name == (*documents)[b].name;
    }
  };
  return KEPPositionIndex().Build(static_cast<std::uint32_t>(data.objects.size()),
                                  SiblingKeys{&data.objects}) == KEPPositionIndex::kNone &&
         KEPPositionIndex().Build(static_cast<std::uint32_t>(data.documents.size()),
                                  DocumentKeys{&data.documents}) == KEPPositionIndex::kNone;
}

}  // namespace

std::optional<KEPModelData> KEPJsonFastReader::Read(std::string_view text) {
  KEPModelData data;
  {
    // Each object is a JSON object of at least 23 bytes: reserving for the objects that the text
    // can hold at most spares the list its copies as it grows.
    constexpr std::size_t kSmallestObject = sizeof(R"({"name":"a","type":"T"})") - 1;
    data.objects.reserve(
        std::min<std::size_t>(static_cast<std::size_t>(std::count(text.begin(), text.end(), '{')),
                              text.size() / kSmallestObject));
    // The parser reads some bytes past the end of its input, which must be there to read.
    const simdjson::padded_string padded(text.data(), text.size());
    od::parser parser;
    od::document parsed;
    if (padded.data() == nullptr || parser.iterate(padded).get(parsed)) return std::nullopt;
    WholeDocument document(std::move(parsed));
    if (!Walker(data).Root(document) || !document.AtEnd()) return std::nullopt;
  }  // the parser's buffers and the copy go before the checks
  KEPPositionIndex types;
  if (!TypesHold(data, types) || !ObjectTypesHold(data, types) || !NamesHold(data))
    return std::nullopt;
  return data;
}
