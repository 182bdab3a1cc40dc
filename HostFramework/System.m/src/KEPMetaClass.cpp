#include "KEPMetaClass.h"

#include "KEPJournal.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_set>

const CLSID CLSID_KEPBaseUnknown = {0x4b455000, 0x0001, 0x0000, {0, 0, 0, 0, 0, 0, 0, 1}};

namespace {
// meta points at the id beside it, so an entry must not move once filled; a deque that grows only
// at its end guarantees that.
struct Entry {
  KEPMetaClass meta;
  GUID id;
  const std::string* name;  // interned
};

// Process-wide: meta-objects are never freed, since classes cache pointers to them.
std::deque<Entry>& Registry() {
  static std::deque<Entry> registry;
  return registry;
}

// Heterogeneous, so that a look-up by a view makes no string.
struct Hash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const {
    return std::hash<std::string_view>{}(text);
  }
};

// Compares text, not pointers, since callers may pass a name that was never interned. The search
// is linear.
Entry* Find(const char* className) {
  for (auto& entry : Registry())
    if (*entry.name == className) return &entry;
  return nullptr;
}
}  // namespace

KEPMetaClass* fct_RetrieveMetaObject(const char* className, ENUMTypeOfClass kind,
                                     KEPMetaClass* parent, const char* associatedType,
                                     const char* framework, long objectSize) {
  KEPJournalCall line("fct_RetrieveMetaObject", "", className, static_cast<int>(kind),
                      parent ? parent->_pClassName : nullptr, associatedType, framework,
                      objectSize);
  if (className == nullptr) return nullptr;
  // The first registration stands: for a known name the kind, parent and other arguments are
  // ignored.
  if (Entry* known = Find(className)) return &known->meta;
  auto& registry = Registry();
  registry.emplace_back();
  Entry& entry = registry.back();
  entry.name = &KEPInternedName(className);
  // Taken after the entry was added, so the first class gets 1. The serial fills the last four
  // bytes of the id, high byte first: 258 ends in 1, 2. Ids therefore depend on the order of
  // registration.
  const auto serial = static_cast<std::uint32_t>(registry.size());
  entry.id = GUID{
      0x4b455000,
      0x0002,
      0x0000,
      {0, 0, 0, 0, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
       static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)}};
  entry.meta = KEPMetaClass{&entry.id,      entry.name->c_str(), parent,    kind,
                            associatedType, framework,           objectSize};
  return &entry.meta;
}

namespace {
using NameSet = std::unordered_set<std::string, Hash, std::equal_to<>>;
NameSet& InternedNames() {
  // Process-wide: nodes never move, so the pointers handed out stay valid.
  static NameSet names;
  return names;
}
}  // namespace

const std::string& KEPInternedName(std::string_view name) {
  NameSet& names = InternedNames();
  // Looked up first: a name interned already costs no string.
  if (auto known = names.find(name); known != names.end()) return *known;
  return *names.emplace(name).first;
}

// Only looks: an unknown name gives null and is not added to the set.
const char* KEPFindInternedName(std::string_view name) {
  const NameSet& names = InternedNames();
  const auto known = names.find(name);
  return known != names.end() ? known->c_str() : nullptr;
}

const char* KEPInternName(const char* name) {
  if (name == nullptr) return nullptr;
  // The name interned last, asked for again (the agent type of each command of a kind) costs a
  // comparison instead of a hash and a search.
  static const char* last = nullptr;
  // The interned pointer itself, handed on (a command's type name to its agent), costs less still.
  if (name == last) return last;
  if (last != nullptr && std::strcmp(last, name) == 0) return last;
  return last = KEPInternedName(name).c_str();
}

KEPMetaClass* KEPFindMetaObject(const char* className) {
  Entry* entry = className ? Find(className) : nullptr;
  return entry ? &entry->meta : nullptr;
}

int KEPMetaClass::IsAKindOfQuiet(const char* className) const {
  if (className == nullptr) return 0;
  // Pointers first, over the whole chain: an interned className is found here without reading any
  // text.
  for (const KEPMetaClass* m = this; m != nullptr; m = m->_pParent)
    if (m->_pClassName == className) return 1;
  // A miss above proves nothing, because the same name may sit at another address; only this pass
  // can answer 0.
  for (const KEPMetaClass* m = this; m != nullptr; m = m->_pParent)
    if (std::strcmp(m->_pClassName, className) == 0) return 1;
  return 0;
}

int KEPMetaClass::IsAKindOf(const char* className) const {
  const int answer = IsAKindOfQuiet(className);
  // Tested here so that the subject string is not built while the journal is off.
  if (KEPJournal::IsOn())
    KEPJournalCall(("KEPMetaClass(" + std::string(_pClassName) + ")").c_str(), "IsAKindOf",
                   className)
        .Returns(answer);
  return answer;
}

void KEPJournalMetaObjectCall(const char* className) {
  if (KEPJournal::IsOn()) KEPJournalCall(className, "MetaObject");
}
