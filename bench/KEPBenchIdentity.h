// W4, class identity: IsA, IsAKindOf (with a caller's literal, and with the class's own name
// pointer) and the meta-object, once the caches are set. The subjects are the library's class
// identity, a hand-written one (a static descriptor with a parent pointer, the floor) and the
// language's own RTTI.
#pragma once

#include "KEPBenchCase.h"

#include <memory>
#include <string>

enum class KEPBenchIdentityOp { IsA, KindByName, KindByPointer, MetaObject };

/// A subject offers: its object, the expected answers, and the four operations.
template <class Subject, KEPBenchIdentityOp Op>
class KEPBenchIdentityRunner final : public KEPBenchRunner {
 public:
  void Event() override {
    if constexpr (Op == KEPBenchIdentityOp::IsA) {
      _right += _subject.IsA() == _subject.ExpectedName();
    } else if constexpr (Op == KEPBenchIdentityOp::KindByName) {
      _right += _subject.KindByName() != 0;
    } else if constexpr (Op == KEPBenchIdentityOp::KindByPointer) {
      _right += _subject.KindByPointer() != 0;
    } else {
      _right += _subject.MetaObject() == _subject.ExpectedMeta();
    }
  }
  std::string Check(long events) const override {
    if (_right == events) return {};
    return std::to_string(_right) + " right answers in " + std::to_string(events);
  }

 private:
  Subject _subject;
  long _right = 0;
};

/// The library's class identity, on the command class named by `KEPBenchOursIdentityClass`.
class KEPBenchOursIdentity {
 public:
  KEPBenchOursIdentity();
  ~KEPBenchOursIdentity();
  const char* IsA() const;
  int KindByName() const;
  int KindByPointer() const;
  const void* MetaObject() const;
  const char* ExpectedName() const { return _name; }
  const void* ExpectedMeta() const { return _meta; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  const char* _name;
  const void* _meta;
};

class KEPBenchHandIdentity {
 public:
  KEPBenchHandIdentity();
  ~KEPBenchHandIdentity();
  const char* IsA() const;
  int KindByName() const;
  int KindByPointer() const;
  const void* MetaObject() const;
  const char* ExpectedName() const { return _name; }
  const void* ExpectedMeta() const { return _meta; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  const char* _name;
  const void* _meta;
};

class KEPBenchRttiIdentity {
 public:
  KEPBenchRttiIdentity();
  ~KEPBenchRttiIdentity();
  const char* IsA() const;
  int KindByName() const;
  int KindByPointer() const;
  const void* MetaObject() const;
  const char* ExpectedName() const { return _name; }
  const void* ExpectedMeta() const { return _meta; }

 private:
  struct State;
  std::unique_ptr<State> _state;
  const char* _name;
  const void* _meta;
};

/// The class the library's identity is measured on.
const char* KEPBenchOursIdentityClass();
