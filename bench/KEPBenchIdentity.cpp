/*
 * Answers the same class identity questions in three ways: through the library's meta-classes,
 * through hand-written static descriptors and through the language's RTTI. Each constructor makes
 * one object and stores the expected name and meta-object; the queries then go through a
 * base-class pointer to that object. The runner compares names and meta-objects as pointers, so
 * the expected value and the answer have to come from the same static storage, not merely be equal
 * in text.
 */
#include "KEPBenchIdentity.h"

#include "KEPMetaClass.h"
#include "KEPStateCommand.h"
#include "KEPVALGenericCmd_OneSelThenOperation.h"

#include <cstring>
#include <typeinfo>

// --- The library ---------------------------------------------------------------------------------

namespace {
// A state-command class: IsAKindOf("KEPStateCommand") holds, one step up the chain.
class IdentityClient final : public KEPVALGenericCmd_OneSelThenOperation {
 public:
  IdentityClient()
      : KEPVALGenericCmd_OneSelThenOperation("BenchIdentity", "Waiting", "Part", 0, 0,
                                             KEPCommandModeExclusive) {}
};
using IdentityBase = KEPVALGenericCmd_OneSelThenOperation;
constexpr const char* kKindName = "KEPStateCommand";
}  // namespace

struct KEPBenchOursIdentity::State {
  // Held by reference count, so the destructor calls Release instead of delete.
  KEPBaseUnknown* object = new IdentityClient;  // one reference
  const char* kindPointer = nullptr;
};

const char* KEPBenchOursIdentityClass() { return IdentityBase::ClassName(); }

KEPBenchOursIdentity::KEPBenchOursIdentity() : _state(std::make_unique<State>()) {
  _name = IdentityBase::ClassName();  // sets the caches
  _meta = IdentityBase::MetaObject();
  KEPMetaClass* kind = KEPFindMetaObject(kKindName);
  // Takes the name pointer held by the meta-class itself, so that KindByPointer can match by
  // address; without a meta-object it falls back to the literal.
  _state->kindPointer = kind ? kind->_pClassName : kKindName;
}
// Defined here, where State is complete, as the unique_ptr needs it to destroy the state.
KEPBenchOursIdentity::~KEPBenchOursIdentity() { _state->object->Release(); }
const char* KEPBenchOursIdentity::IsA() const { return _state->object->IsA(); }
int KEPBenchOursIdentity::KindByName() const { return _state->object->IsAKindOf(kKindName); }
int KEPBenchOursIdentity::KindByPointer() const {
  return _state->object->IsAKindOf(_state->kindPointer);
}
const void* KEPBenchOursIdentity::MetaObject() const { return _state->object->GetMetaObject(); }

// --- Hand-written: a static descriptor per class, pointers first, names when they fail -----------

namespace {
struct HandMeta {
  const char* name;
  const HandMeta* parent;
};
// The descriptors link from child to parent by address: OneSel, StateCommand, Root, then null,
// which ends a walk.
constexpr HandMeta kHandRoot{"Root", nullptr};
constexpr HandMeta kHandStateCommand{"StateCommand", &kHandRoot};
constexpr HandMeta kHandOneSel{"OneSel", &kHandStateCommand};

class HandRoot {
 public:
  virtual ~HandRoot() = default;
  virtual const HandMeta* GetMetaObject() const { return &kHandRoot; }
  virtual const char* IsA() const { return kHandRoot.name; }
  // Walks the whole chain by pointer before comparing any text, so a caller with the descriptor's
  // own pointer never pays for strcmp. An unknown name costs both walks and gives 0.
  int IsAKindOf(const char* name) const {
    for (const HandMeta* m = GetMetaObject(); m; m = m->parent)
      if (m->name == name) return 1;
    for (const HandMeta* m = GetMetaObject(); m; m = m->parent)
      if (std::strcmp(m->name, name) == 0) return 1;
    return 0;
  }
};
class HandOneSel final : public HandRoot {
 public:
  // The override makes the walk in IsAKindOf start at the object's own class, though that method
  // is not virtual.
  const HandMeta* GetMetaObject() const override { return &kHandOneSel; }
  const char* IsA() const override { return kHandOneSel.name; }
};
}  // namespace

struct KEPBenchHandIdentity::State {
  HandRoot* object = new HandOneSel;
};
KEPBenchHandIdentity::KEPBenchHandIdentity()
    : _state(std::make_unique<State>()), _name(kHandOneSel.name), _meta(&kHandOneSel) {}
KEPBenchHandIdentity::~KEPBenchHandIdentity() { delete _state->object; }
const char* KEPBenchHandIdentity::IsA() const { return _state->object->IsA(); }
int KEPBenchHandIdentity::KindByName() const {
  // Its separate address makes the three pointer comparisons fail; the second strcmp, at
  // StateCommand, then matches. This measures the slow path.
  static const char literal[] = "StateCommand";  // not the descriptor's own pointer
  return _state->object->IsAKindOf(literal);
}
int KEPBenchHandIdentity::KindByPointer() const {
  // Matches at the second pointer comparison, with no strcmp.
  return _state->object->IsAKindOf(kHandStateCommand.name);
}
const void* KEPBenchHandIdentity::MetaObject() const { return _state->object->GetMetaObject(); }

// --- The language's RTTI: typeid and dynamic_cast
// -------------------------------------------------

namespace {
class RttiRoot {
 public:
  // The virtual destructor makes the class polymorphic, which typeid and dynamic_cast need to see
  // the real type, and lets the object be deleted through the root pointer.
  virtual ~RttiRoot() = default;
};
class RttiStateCommand : public RttiRoot {};
class RttiOneSel final : public RttiStateCommand {};
}  // namespace

struct KEPBenchRttiIdentity::State {
  RttiRoot* object = new RttiOneSel;
};
KEPBenchRttiIdentity::KEPBenchRttiIdentity()
    : _state(std::make_unique<State>()),
      _name(typeid(RttiOneSel).name()),
      _meta(&typeid(RttiOneSel)) {}
KEPBenchRttiIdentity::~KEPBenchRttiIdentity() { delete _state->object; }
// Dereferencing the pointer makes typeid look up the object's dynamic type, RttiOneSel, rather
// than the declared RttiRoot.
const char* KEPBenchRttiIdentity::IsA() const { return typeid(*_state->object).name(); }
int KEPBenchRttiIdentity::KindByName() const {
  // A cast from the root to the middle class of the chain; the object is an RttiOneSel, so it
  // succeeds.
  return dynamic_cast<const RttiStateCommand*>(_state->object) != nullptr;
}
// RTTI takes a type and not a name, so there is no separate pointer case.
int KEPBenchRttiIdentity::KindByPointer() const { return KindByName(); }
const void* KEPBenchRttiIdentity::MetaObject() const { return &typeid(*_state->object); }
