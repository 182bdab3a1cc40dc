/*
 * Gives the objects of a loaded model their types from a small text file lying beside it. The file
 * is read whole, then split into lines that either declare a type with its parent or tie a name
 * pattern to a type. Everything is collected and checked against the model's own types first, and
 * only then are the new types added and the objects retyped, so a refused map leaves the model as
 * it was. Errors carry the map's file name and the line at fault.
 */
#include "KEPTypeMap.h"

#include "KEPText.h"

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace {

// The result is a view into the same text, valid only as long as that text. Trimming `\r` lets
// files with Windows line ends read the same.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

/// A type's name is one word: what the table of types and the agents' type names take.
bool IsTypeName(std::string_view word) {
  return !word.empty() && word.find_first_of(" \t") == std::string_view::npos;
}

// One `TYPE : PARENT` line; an empty parent marks a root type. The line number is kept because the
// checks run after the whole text is parsed.
struct Declaration {
  std::string type;
  std::string parent;
  int line;
};
// One `PATTERN = TYPE` line. Rules stay in file order, which decides between two that match the
// same name.
struct Rule {
  std::string pattern;
  std::string type;
  int line;
};

}  // namespace

// The suffix is added to the full name, extension included: `car.step` gives `car.step.types`.
std::string KEPTypeMap::FileFor(const std::string& modelFile) { return modelFile + ".types"; }

// A map is optional: none returned means either that there is no file or that it was applied.
std::optional<KEPModelError> KEPTypeMap::ApplyBeside(const std::string& modelFile,
                                                     KEPModelData& model) {
  const std::string file = FileFor(modelFile);
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return std::nullopt;
  const auto refuse = [&](const std::string& why) {
    return std::optional<KEPModelError>(
        KEPModelError{file, 0, "cannot read the type map " + KEPText::Quoted(file) + ": " + why});
  };
  if (!std::filesystem::is_regular_file(file, error)) return refuse("not a regular file");
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  if (error) return refuse(error.message());
  // Checked before the buffer is allocated, so an oversized file costs no memory.
  if (size > kMaxBytes)
    return refuse("larger than " + std::to_string(kMaxBytes) + " bytes, which no map is");
  // Binary mode keeps the bytes equal to the size just asked for; translated line ends would make
  // the read come up short.
  std::ifstream in(file, std::ios::binary);
  std::string text(static_cast<std::size_t>(size), '\0');
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
    return refuse("it could not be read whole");
  return Apply(text, file, model);
}

// The whole name has to match, and case counts. With `Wh*l` and `Wheel`, the star first takes
// nothing, then `e`, then `ee`, after which `l` fits and both texts end together.
bool KEPTypeMap::Matches(std::string_view pattern, std::string_view name) {
  // Greedy with one step back: the last `*` seen takes one more character when what follows it
  // fails, so that the match is linear in practice and never recursive.
  std::size_t p = 0;
  std::size_t n = 0;
  std::size_t star = std::string_view::npos;
  std::size_t starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      starName = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The name is used up here, so anything left but stars fails: `Wh?` does not match `Wh`.
  return p == pattern.size();
}

std::optional<KEPModelError> KEPTypeMap::Apply(std::string_view text, const std::string& file,
                                               KEPModelData& model) {
  const auto fail = [&](int line, std::string message) {
    return std::optional<KEPModelError>(KEPModelError{file, line, std::move(message)});
  };
  const auto quoted = [](std::string_view word) { return KEPText::Quoted(word); };

  std::vector<Declaration> declarations;
  std::vector<Rule> rules;
  int line = 0;
  // The `<=` lets the last line be read without a newline after it: for `a` newline `b`, start
  // goes 0, 2, 4 and stops past the size of 3.
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view content = text.substr(start, end - start);
    start = end + 1;
    ++line;
    // Comments go before the line is split, so a pattern cannot contain `#`.
    if (const std::size_t hash = content.find('#'); hash != std::string_view::npos)
      content = content.substr(0, hash);
    content = Trimmed(content);
    if (content.empty()) continue;
    // A pattern may hold a `:` (names do), never a type: split a rule at its last `=`.
    if (const std::size_t equals = content.rfind('='); equals != std::string_view::npos) {
      const std::string_view pattern = Trimmed(content.substr(0, equals));
      const std::string_view type = Trimmed(content.substr(equals + 1));
      if (pattern.empty()) return fail(line, "expected a name pattern before `=`, found nothing");
      if (!IsTypeName(type))
        return fail(line, "expected one type after `=`, found " + quoted(type));
      rules.push_back({std::string(pattern), std::string(type), line});
    } else if (const std::size_t colon = content.rfind(':'); colon != std::string_view::npos) {
      const std::string_view type = Trimmed(content.substr(0, colon));
      const std::string_view parent = Trimmed(content.substr(colon + 1));
      // No parent: a root type.
      if (!IsTypeName(type) || (!parent.empty() && !IsTypeName(parent)))
        return fail(line, "expected `TYPE : PARENT`, each one word, found " + quoted(content));
      declarations.push_back({std::string(type), std::string(parent), line});
    } else {
      return fail(line, "expected `PATTERN = TYPE` or `TYPE : PARENT`, found " + quoted(content));
    }
  }

  // The model's types, then the map's, each with its parent: every name used must be in here.
  std::map<std::string, std::string, std::less<>> parents;
  // Emplacing keeps the first entry if the model lists a type twice.
  for (const KEPTypeSpec& t : model.types) parents.emplace(t.type, t.parent);
  std::map<std::string, int, std::less<>> declaredOn;
  std::vector<KEPTypeSpec> added;
  for (const Declaration& d : declarations) {
    if (const auto first = declaredOn.find(d.type); first != declaredOn.end())
      return fail(d.line, "type " + quoted(d.type) + " is declared twice (first on line " +
                              std::to_string(first->second) + ")");
    declaredOn.emplace(d.type, d.line);
    // Restating a type of the model with the same parent is accepted, but it must not be added a
    // second time.
    if (const auto known = parents.find(d.type); known != parents.end()) {
      if (known->second != d.parent)
        return fail(d.line,
                    "type " + quoted(d.type) +
                        (known->second.empty() ? " is a root type in the model, not a kind of "
                                               : " is a kind of " + quoted(known->second) +
                                                     " in the model, not of ") +
                        quoted(d.parent));
      continue;
    }
    parents.emplace(d.type, d.parent);
    added.push_back({d.type, d.parent});
  }
  // Runs after all declarations are in, so a parent may be declared on a later line than its
  // child.
  for (const Declaration& d : declarations)
    if (!d.parent.empty() && parents.find(d.parent) == parents.end())
      return fail(d.line, "expected a known parent type: " + quoted(d.parent) +
                              " is neither in the model nor declared here");
  for (const Declaration& d : declarations) {
    // A chain of parents that comes back to where it began would make a type a kind of itself.
    std::size_t steps = 0;
    for (auto at = parents.find(d.parent); at != parents.end() && !d.parent.empty();
         at = parents.find(at->second)) {
      // With `A : B` and `B : A`, the walk from A visits B and then meets A again. The step count
      // ends a walk caught in a loop that does not include the starting type, as `C : A` would be.
      if (at->first == d.type || ++steps > parents.size())
        return fail(d.line, "type " + quoted(d.type) + " would be a kind of itself");
      if (at->second.empty()) break;
    }
  }
  // Each rule's type is checked even if its pattern matches no object, so a misspelt type does not
  // pass unnoticed.
  for (const Rule& r : rules)
    if (parents.find(r.type) == parents.end())
      return fail(r.line, "expected a known type after `=`: " + quoted(r.type) +
                              " is neither in the model nor declared here (`" + r.type +
                              " : Part`, say)");

  // Nothing can fail from here: the model changes only now.
  model.types.insert(model.types.end(), added.begin(), added.end());
  // The first matching rule wins, so narrow patterns belong above broad ones: with `Wheel*` before
  // `*`, `Wheel1` takes the first rule's type. An object that no rule matches keeps the type it
  // had.
  for (KEPObjectSpec& object : model.objects)
    for (const Rule& r : rules)
      if (Matches(r.pattern, object.name)) {
        object.type = r.type;
        break;
      }
  return std::nullopt;
}
