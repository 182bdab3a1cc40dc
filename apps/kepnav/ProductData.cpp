#include "ProductData.h"

#include "KEPHostSession.h"
#include "Quoting.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

namespace kepnav {
namespace {

using nlohmann::json;

/// A character iterator that tells how far the parser has read, so that each value can be given
/// the line it was written on (the parser itself tells positions only for syntax errors).
class CountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  CountingIterator() = default;
  CountingIterator(const char* at, const char** furthest) : _at(at), _furthest(furthest) {}
  reference operator*() const { return *_at; }
  CountingIterator& operator++() {
    ++_at;
    if (_furthest && _at > *_furthest) *_furthest = _at;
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
  const char** _furthest = nullptr;
};

/// Builds the document and records, for each value, the line it starts on, under its JSON pointer.
class LineRecorder : public nlohmann::detail::json_sax_dom_parser<json> {
 public:
  using Base = nlohmann::detail::json_sax_dom_parser<json>;
  LineRecorder(json& result, std::string_view text, const char** furthest)
      : Base(result, false), _text(text), _furthest(furthest) {}

  bool null() { return Scalar(&Base::null); }
  bool boolean(bool v) {
    return Scalar([&] { return Base::boolean(v); });
  }
  bool number_integer(json::number_integer_t v) {
    return Scalar([&] { return Base::number_integer(v); });
  }
  bool number_unsigned(json::number_unsigned_t v) {
    return Scalar([&] { return Base::number_unsigned(v); });
  }
  bool number_float(json::number_float_t v, const json::string_t& s) {
    return Scalar([&] { return Base::number_float(v, s); });
  }
  bool string(json::string_t& v) {
    return Scalar([&] { return Base::string(v); });
  }
  bool binary(json::binary_t& v) {
    return Scalar([&] { return Base::binary(v); });
  }
  bool start_object(std::size_t n) {
    if (TooDeep()) return false;
    Begin();
    _frames.push_back({false, 0, {}});
    return Base::start_object(n);
  }
  bool key(json::string_t& k) {
    _frames.back().key = k;
    return Base::key(k);
  }
  bool end_object() {
    _frames.pop_back();
    End();
    return Base::end_object();
  }
  bool start_array(std::size_t n) {
    if (TooDeep()) return false;
    Begin();
    _frames.push_back({true, 0, {}});
    return Base::start_array(n);
  }
  bool end_array() {
    _frames.pop_back();
    End();
    return Base::end_array();
  }
  template <class Exception>
  bool parse_error(std::size_t, const std::string&, const Exception& ex) {
    std::string what = ex.what();
    // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
    const auto colon = what.find(": ", what.find("column"));
    _syntax = colon == std::string::npos ? what : what.substr(colon + 2);
    _syntaxLine = LineAt(*_furthest);
    return false;
  }

  const std::map<std::string, int>& Lines() const { return _lines; }
  const std::string& Syntax() const { return _syntax; }
  int SyntaxLine() const { return _syntaxLine; }

 private:
  struct Frame {
    bool array;
    std::size_t index;
    std::string key;
  };
  /// A product structure is a few levels deep; a file nested far deeper is no data file (and would
  /// cost time to check for nothing).
  bool TooDeep() {
    constexpr std::size_t kMaxDepth = 256;
    if (_frames.size() < kMaxDepth) return false;
    _syntax = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    _syntaxLine = LineAt(*_furthest);
    return true;
  }
  template <class F>
  bool Scalar(F f) {
    Begin();
    End();
    if constexpr (std::is_member_function_pointer_v<F>)
      return (this->*f)();
    else
      return f();
  }
  void Begin() {
    std::string pointer;
    for (const Frame& f : _frames) pointer += "/" + (f.array ? std::to_string(f.index) : f.key);
    _lines.emplace(pointer, LineAt(*_furthest));
  }
  void End() {
    if (!_frames.empty() && _frames.back().array) ++_frames.back().index;
  }
  int LineAt(const char* furthest) const {
    // The parser has read one character past the token it reports.
    const std::size_t read = static_cast<std::size_t>(furthest - _text.data());
    const std::size_t before = read == 0 ? 0 : read - 1;
    return 1 + static_cast<int>(std::count(
                   _text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(before), '\n'));
  }

  std::string_view _text;
  const char** _furthest;
  std::vector<Frame> _frames;
  std::map<std::string, int> _lines;
  std::string _syntax;
  int _syntaxLine = 0;
};

/// Thrown inside the checker only, caught in ParseProductData: it carries the pointer of the
/// offending value so the error can name its line.
struct Invalid {
  std::string pointer;
  std::string message;
};

class Checker {
 public:
  explicit Checker(ProductData& out) : _out(out) {}

  void Document(const json& root) {
    Expect(root.is_object(), "",
           "expected an object with \"types\", \"products\" and \"documents\"");
    Keys(root, "", {"types", "products", "documents"});
    Expect(root.contains("products"), "", "expected \"products\": a list of product structures");
    if (root.contains("types")) Types(root["types"], "/types");
    const json& products = root["products"];
    Expect(products.is_array() && !products.empty(), "/products",
           "expected \"products\" to be a non-empty list of objects");
    std::set<std::string> roots;
    for (std::size_t i = 0; i < products.size(); ++i)
      Object(products[i], "/products/" + std::to_string(i), "", roots);
    if (root.contains("documents")) Documents(root["documents"], "/documents");
  }

 private:
  static void Expect(bool holds, const std::string& pointer, const std::string& message) {
    if (!holds) throw Invalid{pointer, message};
  }
  static void Keys(const json& object, const std::string& pointer, std::set<std::string> allowed) {
    for (const auto& [key, value] : object.items()) {
      if (allowed.count(key)) continue;
      std::string list;
      for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + Quoted(a);
      throw Invalid{pointer + "/" + key, "unexpected key " + Quoted(key) + ": expected " + list};
    }
  }
  static std::string Text(const json& object, const std::string& pointer, const char* key,
                          const std::string& what) {
    Expect(object.contains(key), pointer, what + ": expected " + Quoted(key) + " (a string)");
    const json& value = object[key];
    Expect(value.is_string() && !value.get_ref<const std::string&>().empty(), pointer + "/" + key,
           what + ": expected " + Quoted(key) + " to be a non-empty string");
    return value.get<std::string>();
  }

  void Types(const json& types, const std::string& pointer) {
    Expect(types.is_object(), pointer,
           "expected \"types\" to map each type to its parent type or null");
    for (const auto& [type, parent] : types.items()) {
      const std::string at = pointer + "/" + type;
      Expect(!type.empty(), at, "expected a non-empty type name");
      Expect(
          parent.is_null() || (parent.is_string() && !parent.get_ref<const std::string&>().empty()),
          at, "type " + Quoted(type) + ": expected its parent type (a string) or null");
      _parents[type] = parent.is_null() ? std::string() : parent.get<std::string>();
      _out.types.push_back({type, _parents[type]});
    }
    for (const auto& [type, parent] : _parents) {
      const std::string at = pointer + "/" + type;
      Expect(parent.empty() || _parents.count(parent), at,
             "type " + Quoted(type) + ": expected its parent " + Quoted(parent) +
                 " to be a type of the table");
      // The walk only reads the table: a parent missing from it is reported at its child's turn,
      // and must not be added to it on the way (it would then pass for a type of the table).
      std::set<std::string> seen{type};
      for (std::string up = parent; !up.empty();) {
        Expect(seen.insert(up).second, at, "type " + Quoted(type) + ": its parents make a cycle");
        const auto next = _parents.find(up);
        up = next != _parents.end() ? next->second : std::string();
      }
    }
  }

  void Object(const json& node, const std::string& pointer, const std::string& parentPath,
              std::set<std::string>& siblings) {
    const std::string where = parentPath.empty() ? "product" : "object under " + Quoted(parentPath);
    Expect(node.is_object(), pointer, where + ": expected an object with \"name\" and \"type\"");
    Keys(node, pointer, {"name", "type", "children"});
    const std::string name = Text(node, pointer, "name", where);
    Expect(name.find('/') == std::string::npos, pointer + "/name",
           "object " + Quoted(name) + ": expected a name without '/'");
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    Expect(siblings.insert(name).second, pointer + "/name",
           "object " + Quoted(path) +
               ": expected a name not used by another object at the same place");
    const std::string type = Text(node, pointer, "type", "object " + Quoted(path));
    Expect(_parents.count(type), pointer + "/type",
           "object " + Quoted(path) + ": expected its type " + Quoted(type) +
               " to be defined in \"types\"");
    _out.objects.push_back({path, type});
    if (!node.contains("children")) return;
    const json& children = node["children"];
    Expect(children.is_array(), pointer + "/children",
           "object " + Quoted(path) + ": expected \"children\" to be a list of objects");
    std::set<std::string> names;
    for (std::size_t i = 0; i < children.size(); ++i)
      Object(children[i], pointer + "/children/" + std::to_string(i), path, names);
  }

  void Documents(const json& documents, const std::string& pointer) {
    Expect(documents.is_array(), pointer, "expected \"documents\" to be a list of objects");
    std::set<std::string> names;
    for (std::size_t i = 0; i < documents.size(); ++i) {
      const std::string at = pointer + "/" + std::to_string(i);
      const json& d = documents[i];
      Expect(d.is_object(), at, "document: expected an object with \"name\", \"type\" and \"id\"");
      Keys(d, at, {"name", "type", "id"});
      DocumentSpec doc{Text(d, at, "name", "document"), {}, {}};
      doc.type = Text(d, at, "type", "document " + Quoted(doc.name));
      doc.id = Text(d, at, "id", "document " + Quoted(doc.name));
      Expect(names.insert(doc.name).second, at + "/name",
             "document " + Quoted(doc.name) + ": expected a name not used by another document");
      _out.documents.push_back(std::move(doc));
    }
  }

  ProductData& _out;
  std::map<std::string, std::string> _parents;
};

int LineOf(const std::map<std::string, int>& lines, std::string pointer) {
  for (;;) {
    if (auto it = lines.find(pointer); it != lines.end()) return it->second;
    if (pointer.empty()) return 1;
    pointer.erase(pointer.rfind('/'));
  }
}

}  // namespace

std::string DataError::Describe() const {
  return file + ":" + std::to_string(line) + ": " + message;
}

DataResult ParseProductData(std::string_view text, const std::string& file) {
  DataResult result;
  json root;
  const char* furthest = text.data();
  LineRecorder recorder(root, text, &furthest);
  const bool parsed = json::sax_parse(CountingIterator(text.data(), &furthest),
                                      CountingIterator(text.data() + text.size(), &furthest),
                                      &recorder, nlohmann::json::input_format_t::json, true);
  if (!parsed) {
    result.error =
        DataError{file, recorder.SyntaxLine(),
                  "expected JSON: " +
                      (recorder.Syntax().empty() ? std::string("unreadable") : recorder.Syntax())};
    return result;
  }
  ProductData data;
  try {
    Checker(data).Document(root);
  } catch (const Invalid& invalid) {
    result.error = DataError{file, LineOf(recorder.Lines(), invalid.pointer), invalid.message};
    return result;
  }
  result.data = std::move(data);
  return result;
}

DataResult LoadProductDataFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {std::nullopt, DataError{path, 0, "cannot open the data file"}};
  std::ostringstream text;
  text << in.rdbuf();
  return ParseProductData(text.str(), path);
}

std::optional<std::string> AddToSession(const ProductData& data, KEPHostSession& session) {
  for (const ObjectSpec& o : data.objects)
    if (o.path.find('/') == std::string::npos && session.FindObject(o.path))
      return "a product named " + Quoted(o.path) + " is already loaded";
  for (const DocumentSpec& d : data.documents)
    if (session.FindDocument(d.name))
      return "a document named " + Quoted(d.name) + " is already in the catalogue";
  for (const TypeSpec& t : data.types)
    if (!t.parent.empty()) session.DefineType(t.type, t.parent);
  for (const ObjectSpec& o : data.objects) session.AddObject(o.path, o.type);
  for (const DocumentSpec& d : data.documents) session.AddDocument(d.name, d.type, d.id);
  return std::nullopt;
}

}  // namespace kepnav
