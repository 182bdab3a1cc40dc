#include "KEPJsonModelReader.h"

#if KEP_JSON_SIMDJSON
#include "KEPJsonFastReader.h"
#endif
#include "KEPPositionIndex.h"
#include "KEPText.h"
#include "KEPTypeTableKeys.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

using KEPText::Quoted;
using nlohmann::json;

/// How far the parser has read, kept up to date as it reads: so that every value is given its
/// line without counting again from the start of the text.
struct ReadPosition {
  const char* furthest = nullptr;
  int newlines = 0;  // in the text read so far
  bool lastWasNewline = false;
  /// The line of the last token: the parser may have read one character past it (a number's end),
  /// which is not counted when it is a line end.
  int Line() const { return 1 + newlines - (lastWasNewline ? 1 : 0); }
};

class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, ReadPosition* position) : _at(at), _position(position) {}
  reference operator*() const { return *_at; }
  CountingIterator& operator++() {
    const bool newline = *_at == '\n';
    ++_at;
    if (_position && _at > _position->furthest) {
      _position->furthest = _at;
      _position->newlines += newline ? 1 : 0;
      _position->lastWasNewline = newline;
    }
    return *this;
  }
  CountingIterator operator++(int) {
    CountingIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const CountingIterator& other) const { return _at == other._at; }

 private:
  const char* _at = nullptr;
  ReadPosition* _position = nullptr;
};

constexpr const char* kRootShape =
    "expected an object with \"types\", \"products\" and \"documents\"";
/// A product structure is a few levels deep; a file nested far deeper is no data file (and the
/// structure it would give is torn down recursively).
constexpr std::size_t kMaxDepth = 256;
/// Objects and types are counted in 32 bits (a data file of more would be some hundred gigabytes).
constexpr std::size_t kMaxItems = UINT32_MAX - 1;

/// "Bike/Frame/Tube" from the names of an object and its ancestors, the object first.
std::string JoinedPath(const std::vector<std::string_view>& names) {
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it)
    path += (path.empty() ? "" : "/") + std::string(*it);
  return path;
}

/// The names of the documents of the data by their position (which stays valid as the data grows,
/// where a view of the name would not), for the index of documents.
struct DocumentKeys {
  const std::vector<KEPDocumentSpec>* documents;
  std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*documents)[at].name); }
  bool Same(std::uint32_t a, std::uint32_t b) const {
    return (*documents)[a].name == (*documents)[b].name;
  }
};

/// Checks the file as the parser reads it and builds the data at once: no document tree is made,
/// and what is kept of the input is what the data holds plus one frame per level of nesting.
class DataReader final : public nlohmann::json_sax<json> {
 public:
  DataReader(KEPModelData& out, const ReadPosition& position) : _out(out), _position(position) {}

  const std::optional<KEPModelError>& Error() const { return _error; }

  bool null() override { return Value(Kind::Null, nullptr); }
  bool boolean(bool) override { return Value(Kind::Scalar, nullptr); }
  bool number_integer(number_integer_t n) override { return Number(static_cast<double>(n)); }
  bool number_unsigned(number_unsigned_t n) override { return Number(static_cast<double>(n)); }
  bool number_float(number_float_t n, const string_t&) override { return Number(n); }
  bool string(string_t& text) override { return Value(Kind::String, &text); }
  bool binary(binary_t&) override { return Value(Kind::Scalar, nullptr); }
  bool start_object(std::size_t) override { return Value(Kind::Object, nullptr); }
  bool start_array(std::size_t) override { return Value(Kind::Array, nullptr); }
  bool key(string_t& key) override;
  bool end_object() override;
  bool end_array() override;
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    if (_error) return false;
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
    const auto colon = what.find(": ", what.find("column"));
    return Fail(_position.Line(),
                "expected JSON: " + (colon == std::string::npos ? what : what.substr(colon + 2)));
  }

 private:
  enum class Kind { Null, Scalar, Number, String, Object, Array };
  enum class Place {
    Root,
    Types,
    Products,
    Object,
    Children,
    Documents,
    Document,
    Boxes,   // an object's "boxes"
    Box,     // one of them
    Triple,  // three numbers: an object's "placement", a box's "at" or "size"
  };
  /// What a Triple fills.
  enum class Triple { Placement, At, Size };
  struct Frame {
    Place place = Place::Root;
    int line = 0;                       // where the value starts
    std::size_t item = 0;               // Object, Document: its index in the data
    std::string key;                    // Root, Object, Document, Types: the key just read
    unsigned seen = 0;                  // Root, Object, Document: the keys read, by bit
    int productsLine = 0;               // Root
    int nameLine = 0;                   // Object, Document
    std::size_t box = 0;                // Box, Triple of a box: its index in the object's boxes
    Triple triple = Triple::Placement;  // Triple
    std::size_t numbers = 0;            // Triple: the numbers read
  };
  /// An object whose type is to be found in the table, checked with the others in one pass.
  struct TypeCheck {
    std::uint32_t object;
    int line;
    std::uint32_t namesBefore;  // how many names had been read when the check was due
  };

  /// Records the first error of the file. Repeated names and type keys, and types not in the
  /// table, are found late (see _named): one of them that came before this error is the first
  /// error, found now.
  bool Fail(int line, std::string message) {
    if (_error) return false;
    _error = LateError();
    if (!_error) _error = KEPModelError{{}, line, std::move(message)};
    return false;
  }
  bool Push(Place place) {
    if (_frames.size() >= kMaxDepth)
      return Fail(_position.Line(), "nested deeper than " + std::to_string(kMaxDepth) + " levels");
    Frame& frame = _frames.emplace_back();
    frame.place = place;
    frame.line = _position.Line();
    return true;
  }
  static bool NonEmpty(Kind kind, const std::string* text) {
    return kind == Kind::String && !text->empty();
  }
  /// "product", "object under "Bike/Frame"" or, once it has its name, "object "Bike/Frame/Tube"".
  std::string Naming(std::size_t object) const {
    const KEPObjectSpec& o = _out.objects[object];
    if (!o.name.empty()) return "object " + Quoted(_out.PathOf(object));
    if (o.parent == KEPObjectSpec::kNoParent) return "product";
    return "object under " + Quoted(_out.PathOf(o.parent));
  }
  std::string DocumentNaming(const KEPDocumentSpec& d) const {
    return d.name.empty() ? "document" : "document " + Quoted(d.name);
  }

  bool Value(Kind kind, const std::string* text);
  bool Number(double value) {
    _number = value;
    return Value(Kind::Number, nullptr);
  }
  bool ShapeValue(Frame& f, Kind kind);
  bool TripleValue(Frame& f, Kind kind);
  std::string TripleShape(const Frame& f) const;
  bool RootValue(Frame& f, Kind kind);
  bool ObjectValue(Frame& f, Kind kind, const std::string* text);
  bool DocumentValue(Frame& f, Kind kind, const std::string* text);
  bool TypeValue(Frame& f, Kind kind, const std::string* text);
  bool CheckType(std::size_t object, int line);
  /// The first of the errors found late that came before the point reached, if any.
  std::optional<KEPModelError> LateError();
  /// The first object, by the order in which the names were read, whose name a sibling read
  /// before it has: its rank in _named, or kNone.
  std::uint32_t RepeatedName();
  std::optional<KEPModelError> RepeatedNameError(std::uint32_t rank) const;
  /// Indexes the types read so far; the error of the first key given twice, if one is.
  std::optional<KEPModelError> RepeatedType();
  /// The first of `checks` whose type is not in the table: its index, or kNone.
  std::uint32_t UndefinedType(const std::vector<TypeCheck>& checks, std::size_t from) const;
  std::string UndefinedTypeMessage(const TypeCheck& check) const;
  /// The path of `object` as it read once `namesBefore` names had been read: an ancestor whose
  /// name came later in the file (after its "children") had none yet.
  std::string PathWhenNamed(std::size_t object, std::uint32_t namesBefore) const;
  bool CloseTypes();
  bool CloseRoot(const Frame& f);

  KEPModelData& _out;
  const ReadPosition& _position;
  std::vector<Frame> _frames;
  KEPPositionIndex _typeIndex;     // positions in _out.types, made when the table has been read
  std::vector<int> _typeLines;     // by position in _out.types: the line of its parent
  std::vector<int> _typeKeyLines;  // the line of its key
  bool _typesKnown = false;
  std::vector<TypeCheck> _pending;  // objects read before the table, checked when it is read
  /// Objects read after the table, checked late; those before _typeChecksDone have been.
  std::vector<TypeCheck> _typeChecks;
  std::size_t _typeChecksDone = 0;
  /// The objects in the order their names were read, and the line of each name. Whether a name
  /// repeats a sibling's is found for all of them in one pass (RepeatedName) when the file has
  /// been read or an error stops it: a look-up as each name is read would be a miss in a table
  /// larger than the caches for every object of a large file.
  std::vector<std::uint32_t> _named;
  std::vector<int> _namedLines;
  /// The hash of each name with its parent, taken as the name is read (and in the cache).
  std::vector<std::uint64_t> _namedHashes;
  bool _namesChecked = false;       // RepeatedName found none, and no name was read since
  KEPPositionIndex _documentIndex;  // positions in _out.documents, each indexed as it closes
  std::optional<KEPModelError> _error;
  double _number = 0;  // the value of the last number read
};

// Bits of Frame::seen.
constexpr unsigned kTypes = 1, kProducts = 2, kDocuments = 4;
constexpr unsigned kName = 1, kType = 2, kChildren = 4, kId = 8, kBoxes = 16, kPlacement = 32;
constexpr unsigned kRevision = 64, kState = 128, kDate = 256;  // a document's, optional
constexpr unsigned kAt = 1, kSize = 2;

struct AllowedKey {
  const char* key;
  unsigned bit;
};
constexpr AllowedKey kRootKeys[] = {
    {"documents", kDocuments}, {"products", kProducts}, {"types", kTypes}};
constexpr AllowedKey kObjectKeys[] = {{"boxes", kBoxes},
                                      {"children", kChildren},
                                      {"name", kName},
                                      {"placement", kPlacement},
                                      {"type", kType}};
constexpr AllowedKey kBoxKeys[] = {{"at", kAt}, {"size", kSize}};
constexpr AllowedKey kDocumentKeys[] = {{"date", kDate},   {"id", kId},
                                        {"name", kName},   {"revision", kRevision},
                                        {"state", kState}, {"type", kType}};
constexpr unsigned kRequiredDocumentKeys = kId | kName | kType;

template <std::size_t N>
std::string KeyList(const AllowedKey (&keys)[N]) {
  std::string list;
  for (const AllowedKey& k : keys) list += (list.empty() ? "" : ", ") + Quoted(k.key);
  return list;
}

bool DataReader::key(string_t& key) {
  Frame& f = _frames.back();
  if (f.place == Place::Types) {
    if (key.empty()) return Fail(_position.Line(), "expected a non-empty type name");
    if (_out.types.size() == kMaxItems)
      return Fail(_position.Line(),
                  "expected at most " + std::to_string(kMaxItems) + " types in a file");
    // Whether the key is new is found with the others once the table has been read.
    _out.types.push_back({key, {}});
    _typeKeyLines.push_back(_position.Line());
    f.key = key;
    return true;
  }
  const auto check = [&](const auto& allowed) {
    for (const AllowedKey& k : allowed) {
      if (key != k.key) continue;
      if (f.seen & k.bit)
        return Fail(_position.Line(), "key " + Quoted(key) + ": expected it once, not twice");
      f.seen |= k.bit;
      f.key = key;
      return true;
    }
    return Fail(_position.Line(),
                "unexpected key " + Quoted(key) + ": expected " + KeyList(allowed));
  };
  if (f.place == Place::Root) return check(kRootKeys);
  if (f.place == Place::Object) return check(kObjectKeys);
  if (f.place == Place::Box) return check(kBoxKeys);
  return check(kDocumentKeys);
}

bool DataReader::Value(Kind kind, const std::string* text) {
  if (_frames.empty()) {
    if (kind != Kind::Object) return Fail(_position.Line(), kRootShape);
    return Push(Place::Root);
  }
  Frame& f = _frames.back();
  switch (f.place) {
    case Place::Root:
      return RootValue(f, kind);
    case Place::Types:
      return TypeValue(f, kind, text);
    case Place::Products:
    case Place::Children: {
      const std::size_t parent =
          f.place == Place::Children ? f.item : static_cast<std::size_t>(KEPObjectSpec::kNoParent);
      if (_out.objects.size() == kMaxItems)
        return Fail(_position.Line(),
                    "expected at most " + std::to_string(kMaxItems) + " objects in a file");
      _out.objects.push_back({{}, {}, parent});
      const std::size_t object = _out.objects.size() - 1;
      if (kind != Kind::Object)
        return Fail(_position.Line(),
                    Naming(object) + ": expected an object with \"name\" and \"type\"");
      if (!Push(Place::Object)) return false;
      _frames.back().item = object;
      return true;
    }
    case Place::Object:
      return ObjectValue(f, kind, text);
    case Place::Documents:
      if (kind != Kind::Object)
        return Fail(_position.Line(),
                    "document: expected an object with \"name\", \"type\" and \"id\"");
      _out.documents.emplace_back();
      if (!Push(Place::Document)) return false;
      _frames.back().item = _out.documents.size() - 1;
      return true;
    case Place::Document:
      return DocumentValue(f, kind, text);
    case Place::Boxes:
    case Place::Box:
      return ShapeValue(f, kind);
    case Place::Triple:
      return TripleValue(f, kind);
  }
  return false;
}

// A box of "boxes", then its "at" or "size".
bool DataReader::ShapeValue(Frame& f, Kind kind) {
  const int line = _position.Line();
  const std::size_t object = f.item;
  if (f.place == Place::Boxes) {
    if (kind != Kind::Object)
      return Fail(line,
                  Naming(object) + ": expected a box {\"at\": [x, y, z], \"size\": [dx, dy, dz]}");
    _out.objects[object].boxes.emplace_back();
    const std::size_t box = _out.objects[object].boxes.size() - 1;
    if (!Push(Place::Box)) return false;
    _frames.back().item = object;
    _frames.back().box = box;
    return true;
  }
  const Triple triple = f.key == "at" ? Triple::At : Triple::Size;
  const std::size_t box = f.box;
  if (!Push(Place::Triple)) return false;
  Frame& t = _frames.back();
  t.item = object;
  t.box = box;
  t.triple = triple;
  if (kind != Kind::Array) return Fail(line, Naming(object) + ": " + TripleShape(t));
  return true;
}

std::string DataReader::TripleShape(const Frame& f) const {
  switch (f.triple) {
    case Triple::Placement:
      return "expected \"placement\" to be [x, y, z]";
    case Triple::At:
      return "expected \"at\" to be three numbers [x, y, z]";
    case Triple::Size:
      break;
  }
  return "expected \"size\" to be three numbers greater than 0";
}

bool DataReader::TripleValue(Frame& f, Kind kind) {
  const int line = _position.Line();
  // A finite number (the parser gives no other), the size's above 0, three of them at most.
  if (kind != Kind::Number || f.numbers == 3 || (f.triple == Triple::Size && !(_number > 0)))
    return Fail(line, Naming(f.item) + ": " + TripleShape(f));
  KEPObjectSpec& o = _out.objects[f.item];
  std::array<double, 3>& target = f.triple == Triple::Placement ? o.placement
                                  : f.triple == Triple::At      ? o.boxes[f.box].at
                                                                : o.boxes[f.box].size;
  target[f.numbers++] = _number;
  return true;
}

bool DataReader::end_array() {
  const Frame& f = _frames.back();
  const bool ok = f.place != Place::Triple || f.numbers == 3 ||
                  Fail(f.line, Naming(f.item) + ": " + TripleShape(f));
  _frames.pop_back();
  return ok;
}

bool DataReader::RootValue(Frame& f, Kind kind) {
  const int line = _position.Line();
  if (f.key == "types") {
    if (kind != Kind::Object)
      return Fail(line, "expected \"types\" to map each type to its parent type or null");
    return Push(Place::Types);
  }
  if (f.key == "products") {
    if (kind != Kind::Array)
      return Fail(line, "expected \"products\" to be a non-empty list of objects");
    f.productsLine = line;
    return Push(Place::Products);
  }
  if (kind != Kind::Array) return Fail(line, "expected \"documents\" to be a list of objects");
  return Push(Place::Documents);
}

bool DataReader::TypeValue(Frame& f, Kind kind, const std::string* text) {
  if (kind != Kind::Null && !NonEmpty(kind, text))
    return Fail(_position.Line(),
                "type " + Quoted(f.key) + ": expected its parent type (a string) or null");
  _typeLines.push_back(_position.Line());
  if (kind != Kind::Null) _out.types.back().parent = *text;
  return true;
}

bool DataReader::ObjectValue(Frame& f, Kind kind, const std::string* text) {
  const int line = _position.Line();
  KEPObjectSpec& o = _out.objects[f.item];
  if (f.key == "name") {
    if (!NonEmpty(kind, text))
      return Fail(line, Naming(f.item) + ": expected \"name\" to be a non-empty string");
    if (text->find('/') != std::string::npos)
      return Fail(line, "object " + Quoted(*text) + ": expected a name without '/'");
    o.name = *text;
    f.nameLine = line;
    _named.push_back(static_cast<std::uint32_t>(f.item));
    _namedLines.push_back(line);
    _namedHashes.push_back(KEPNameHash(o.name) ^ (0x9e3779b97f4a7c15u * (o.parent + 1)));
    _namesChecked = false;
    return (f.seen & kType) && !o.type.empty() ? CheckType(f.item, line) : true;
  }
  if (f.key == "type") {
    if (!NonEmpty(kind, text))
      return Fail(line, Naming(f.item) + ": expected \"type\" to be a non-empty string");
    o.type = *text;
    return o.name.empty() ? true : CheckType(f.item, line);
  }
  if (f.key == "boxes" || f.key == "placement") {
    const bool boxes = f.key == "boxes";
    const std::size_t owner = f.item;
    if (kind != Kind::Array)
      return Fail(line, Naming(owner) + (boxes ? ": expected \"boxes\" to be a list of "
                                                 "{\"at\": [x, y, z], \"size\": [dx, dy, dz]}"
                                               : ": expected \"placement\" to be [x, y, z]"));
    if (!Push(boxes ? Place::Boxes : Place::Triple)) return false;
    _frames.back().item = owner;
    _frames.back().triple = Triple::Placement;
    return true;
  }
  if (kind != Kind::Array)
    return Fail(line, Naming(f.item) + ": expected \"children\" to be a list of objects");
  const std::size_t owner = f.item;
  if (!Push(Place::Children)) return false;
  _frames.back().item = owner;
  return true;
}

bool DataReader::DocumentValue(Frame& f, Kind kind, const std::string* text) {
  KEPDocumentSpec& d = _out.documents[f.item];
  if (!NonEmpty(kind, text))
    return Fail(_position.Line(),
                DocumentNaming(d) + ": expected " + Quoted(f.key) + " to be a non-empty string");
  if (f.key == "name") {
    d.name = *text;
    f.nameLine = _position.Line();
  } else {
    (f.key == "type"       ? d.type
     : f.key == "id"       ? d.id
     : f.key == "revision" ? d.revision
     : f.key == "state"    ? d.state
                           : d.date) = *text;
  }
  return true;
}

bool DataReader::CheckType(std::size_t object, int line) {
  std::vector<TypeCheck>& checks = _typesKnown ? _typeChecks : _pending;
  // Objects come in runs of one type: a check of the type the one before checks would fail, if
  // at all, after that one.
  if (!checks.empty() && _out.objects[checks.back().object].type == _out.objects[object].type)
    return true;
  checks.push_back(
      {static_cast<std::uint32_t>(object), line, static_cast<std::uint32_t>(_named.size())});
  return true;
}

std::uint32_t DataReader::UndefinedType(const std::vector<TypeCheck>& checks,
                                        std::size_t from) const {
  struct Queries {
    const std::vector<KEPTypeSpec>* types;
    const std::vector<KEPObjectSpec>* objects;
    const TypeCheck* checks;
    const std::string& TypeOf(std::uint32_t q) const { return (*objects)[checks[q].object].type; }
    std::uint64_t Hash(std::uint32_t q) const { return KEPNameHash(TypeOf(q)); }
    bool IsIt(std::uint32_t q, std::uint32_t at) const { return (*types)[at].type == TypeOf(q); }
  };
  std::vector<std::uint32_t> found;
  _typeIndex.FindAll(static_cast<std::uint32_t>(checks.size() - from),
                     Queries{&_out.types, &_out.objects, checks.data() + from}, found);
  const auto missing = std::find(found.begin(), found.end(), KEPPositionIndex::kNone);
  return missing == found.end() ? KEPPositionIndex::kNone
                                : static_cast<std::uint32_t>(from + (missing - found.begin()));
}

std::string DataReader::UndefinedTypeMessage(const TypeCheck& check) const {
  return "object " + Quoted(PathWhenNamed(check.object, check.namesBefore)) +
         ": expected its type " + Quoted(_out.objects[check.object].type) +
         " to be defined in \"types\"";
}

std::optional<KEPModelError> DataReader::RepeatedType() {
  const std::uint32_t repeated =
      _typeIndex.Build(static_cast<std::uint32_t>(_out.types.size()), KEPTypeKeys{&_out.types});
  if (repeated == KEPPositionIndex::kNone) return std::nullopt;
  return KEPModelError{
      {},
      _typeKeyLines[repeated],
      "type " + Quoted(_out.types[repeated].type) + ": expected it once in \"types\", not twice"};
}

bool DataReader::CloseTypes() {
  if (std::optional<KEPModelError> repeated = RepeatedType())
    return Fail(repeated->line, std::move(repeated->message));
  std::vector<std::uint32_t> parents;  // each type's, found by its position all at once
  _typeIndex.FindAll(static_cast<std::uint32_t>(_out.types.size()),
                     KEPTypeParentQueries{&_out.types}, parents);
  // Each type is walked up once: a walk stops at a type already known to reach a root.
  enum : char { kUnseen, kWalking, kReachesRoot };
  std::vector<char> state(_out.types.size(), kUnseen);
  std::vector<std::size_t> walked;
  for (std::size_t start = 0; start < _out.types.size(); ++start) {
    walked.clear();
    for (std::size_t at = start; state[at] != kReachesRoot;) {
      const KEPTypeSpec& t = _out.types[at];
      if (state[at] == kWalking)
        return Fail(_typeLines[start],
                    "type " + Quoted(_out.types[start].type) + ": its parents make a cycle");
      state[at] = kWalking;
      walked.push_back(at);
      if (t.parent.empty()) break;
      if (parents[at] == KEPPositionIndex::kNone)
        return Fail(_typeLines[at], "type " + Quoted(t.type) + ": expected its parent " +
                                        Quoted(t.parent) + " to be a type of the table");
      at = parents[at];
    }
    for (std::size_t w : walked) state[w] = kReachesRoot;
  }
  _typesKnown = true;
  // The objects read before the table are checked now, in their order, with what is read now.
  const std::uint32_t undefined =
      _pending.empty() ? KEPPositionIndex::kNone : UndefinedType(_pending, 0);
  if (undefined != KEPPositionIndex::kNone) {
    TypeCheck check = _pending[undefined];
    check.namesBefore = static_cast<std::uint32_t>(_named.size());
    return Fail(check.line, UndefinedTypeMessage(check));
  }
  _pending = {};
  return true;
}

bool DataReader::CloseRoot(const Frame& f) {
  if (!(f.seen & kProducts))
    return Fail(f.line, "expected \"products\": a list of product structures");
  if (!_typesKnown && !CloseTypes()) return false;
  if (_out.objects.empty())
    return Fail(f.productsLine, "expected \"products\" to be a non-empty list of objects");
  if (std::optional<KEPModelError> late = LateError()) {
    _error = std::move(late);
    return false;
  }
  return true;
}

std::optional<KEPModelError> DataReader::LateError() {
  const std::uint32_t rank = RepeatedName();
  if (!_typesKnown) {
    // Within the table, or before it: every name read so far came before every key.
    if (rank != KEPPositionIndex::kNone) return RepeatedNameError(rank);
    return RepeatedType();
  }
  const std::uint32_t undefined = _typeChecksDone == _typeChecks.size()
                                      ? KEPPositionIndex::kNone
                                      : UndefinedType(_typeChecks, _typeChecksDone);
  if (undefined == KEPPositionIndex::kNone) _typeChecksDone = _typeChecks.size();
  // A name is read, and its repeat found, before the type of its object is checked.
  if (rank != KEPPositionIndex::kNone &&
      (undefined == KEPPositionIndex::kNone || rank < _typeChecks[undefined].namesBefore))
    return RepeatedNameError(rank);
  if (undefined != KEPPositionIndex::kNone)
    return KEPModelError{
        {}, _typeChecks[undefined].line, UndefinedTypeMessage(_typeChecks[undefined])};
  return std::nullopt;
}

std::uint32_t DataReader::RepeatedName() {
  if (_namesChecked) return KEPPositionIndex::kNone;
  // The key of a name is the name and its parent: siblings, and only they, must differ.
  struct SiblingKeys {
    const std::vector<KEPObjectSpec>* objects;
    const std::vector<std::uint32_t>* named;
    const std::vector<std::uint64_t>* hashes;
    const KEPObjectSpec& At(std::uint32_t rank) const { return (*objects)[(*named)[rank]]; }
    std::uint64_t Hash(std::uint32_t rank) const { return (*hashes)[rank]; }
    bool Same(std::uint32_t a, std::uint32_t b) const {
      return At(a).parent == At(b).parent && At(a).name == At(b).name;
    }
  };
  const std::uint32_t rank =
      KEPPositionIndex().Build(static_cast<std::uint32_t>(_named.size()),
                               SiblingKeys{&_out.objects, &_named, &_namedHashes});
  _namesChecked = rank == KEPPositionIndex::kNone;
  return rank;
}

std::optional<KEPModelError> DataReader::RepeatedNameError(std::uint32_t rank) const {
  return KEPModelError{{},
                       _namedLines[rank],
                       "object " + Quoted(PathWhenNamed(_named[rank], rank + 1)) +
                           ": expected a name not used by another object at the same place"};
}

std::string DataReader::PathWhenNamed(std::size_t object, std::uint32_t namesBefore) const {
  std::vector<std::size_t> chain;  // the object, then its ancestors
  for (std::size_t at = object; at != KEPObjectSpec::kNoParent; at = _out.objects[at].parent)
    chain.push_back(at);
  std::vector<std::size_t> named;  // those of the chain named by then
  std::vector<std::size_t> sorted = chain;
  std::sort(sorted.begin(), sorted.end());
  for (std::uint32_t r = 0; r < namesBefore; ++r)
    if (std::binary_search(sorted.begin(), sorted.end(), std::size_t{_named[r]}))
      named.push_back(_named[r]);
  std::sort(named.begin(), named.end());
  std::vector<std::string_view> names;
  for (std::size_t at : chain)
    names.push_back(std::binary_search(named.begin(), named.end(), at)
                        ? std::string_view(_out.objects[at].name)
                        : std::string_view());
  return JoinedPath(names);
}

bool DataReader::end_object() {
  const Frame& f = _frames.back();
  bool ok = true;
  switch (f.place) {
    case Place::Root:
      ok = CloseRoot(f);
      break;
    case Place::Types:
      ok = CloseTypes();
      break;
    case Place::Object:
      if (!(f.seen & kName))
        ok = Fail(f.line, Naming(f.item) + ": expected \"name\" (a string)");
      else if (!(f.seen & kType))
        ok = Fail(f.line, Naming(f.item) + ": expected \"type\" (a string)");
      break;
    case Place::Box:
      if ((f.seen & (kAt | kSize)) != (kAt | kSize))
        ok = Fail(f.line,
                  Naming(f.item) + ": expected a box {\"at\": [x, y, z], \"size\": [dx, dy, dz]}");
      break;
    case Place::Document: {
      const KEPDocumentSpec& d = _out.documents[f.item];
      for (const AllowedKey& k : kDocumentKeys)
        if ((k.bit & kRequiredDocumentKeys) && !(f.seen & k.bit))
          return Fail(f.line, DocumentNaming(d) + ": expected " + Quoted(k.key) + " (a string)");
      if (!_documentIndex.Insert(static_cast<std::uint32_t>(f.item), DocumentKeys{&_out.documents}))
        ok = Fail(f.nameLine,
                  "document " + Quoted(d.name) + ": expected a name not used by another document");
      break;
    }
    default:
      break;
  }
  _frames.pop_back();
  return ok;
}

}  // namespace

std::string KEPModelData::PathOf(std::size_t index) const {
  std::vector<std::string_view> names;
  for (std::size_t at = index; at != KEPObjectSpec::kNoParent; at = objects[at].parent)
    names.push_back(objects[at].name);
  return JoinedPath(names);
}

namespace {

/// The NUL byte's error, if the text has one: the parser takes a NUL byte for the end of the
/// input, and what follows it would go unread.
std::optional<KEPModelError> NulByte(std::string_view text, const std::string& file) {
  const auto nul = text.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  return KEPModelError{
      file,
      1 + static_cast<int>(
              std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n')),
      "expected text, found a NUL byte (is this a binary file?)"};
}

}  // namespace

KEPModelResult KEPJsonModelReader::Read(std::string_view text, const std::string& file) {
#if KEP_JSON_SIMDJSON
  if (std::optional<KEPModelError> nul = NulByte(text, file))
    return KEPModelResult::Failed(std::move(*nul));
  // A good file is taken on the fast route; any other is read again on the checking one, which
  // tells the first error as it always has.
  if (std::optional<KEPModelData> fast = KEPJsonFastReader::Read(text))
    return {std::move(fast), std::nullopt};
#endif
  return ReadCheckingOnly(text, file);
}

KEPModelResult KEPJsonModelReader::ReadCheckingOnly(std::string_view text,
                                                    const std::string& file) {
  if (std::optional<KEPModelError> nul = NulByte(text, file))
    return KEPModelResult::Failed(std::move(*nul));
  KEPModelData data;
  // Each object is a JSON object of at least 23 bytes: reserving for the objects that the text can
  // hold at most spares the list its copies as it grows, and costs at most a few times the text.
  constexpr std::size_t kSmallestObject = sizeof(R"({"name":"a","type":"T"})") - 1;
  data.objects.reserve(
      std::min<std::size_t>(static_cast<std::size_t>(std::count(text.begin(), text.end(), '{')),
                            text.size() / kSmallestObject));
  ReadPosition position{text.data()};
  DataReader reader(data, position);
  const bool parsed = json::sax_parse(CountingIterator(text.data(), &position),
                                      CountingIterator(text.data() + text.size(), &position),
                                      &reader, json::input_format_t::json, true);
  if (!parsed || reader.Error()) {
    KEPModelError error = reader.Error()
                              ? *reader.Error()
                              : KEPModelError{{}, position.Line(), "expected JSON: unreadable"};
    error.file = file;
    return KEPModelResult::Failed(std::move(error));
  }
  return {std::move(data), std::nullopt};
}

bool KEPJsonModelReader::LooksLike(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && text[first] == '{';
}
