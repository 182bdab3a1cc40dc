// KEPCompiledGraph: a state command's transitions as flat arrays, for its evaluation. Made after
// BuildGraph, and again when a transition has been added since (an action may add one): per state
// that transitions leave, its transitions in the order they were added; per transition its guard
// as a list of terms to test in order, the first false one ending the test (an agent that must be
// valued, a method guard, any other guard), so that a guard is tested without walking the
// condition objects. The command keeps the transitions themselves (labels, actions, targets).
//
// The arrays live in the command's graph arena, one piece for the three, sized when compiling
// begins (Reserve) and kept for a later compilation that fits in them: a compiled graph costs one
// word in its command and no allocation of its own.
#pragma once

#include "KEPHostFramework_export.h"

#include <cstddef>
#include <cstdint>
#include <span>

class KEPDialogState;
class KEPGraphArena;

class KEPHOST_API KEPCompiledGraph {
 public:
  enum class TermKind : std::uintptr_t { Agent = 0, Method = 1, Other = 2 };
  /// An object and what it is, in one word (objects are aligned to more than the kind needs).
  class Term {
   public:
    Term() = default;
    Term(TermKind kind, const void* object)
        : _word(reinterpret_cast<std::uintptr_t>(object) | static_cast<std::uintptr_t>(kind)) {}
    TermKind Kind() const { return static_cast<TermKind>(_word & kKindBits); }
    /// The agent (null for a guard on no agent, which never holds), the method guard, the guard.
    void* Object() const { return reinterpret_cast<void*>(_word & ~kKindBits); }

   private:
    static constexpr std::uintptr_t kKindBits = 3;
    std::uintptr_t _word = 0;
  };
  struct Transition {
    std::uint32_t index;      // in the command's list of transitions
    std::uint32_t firstTerm;  // its terms: [firstTerm, firstTerm + terms)
    std::uint32_t terms;
  };
  struct State {
    const KEPDialogState* state;
    std::uint32_t first;  // its transitions: [first, first + count)
    std::uint32_t count : 31;
    std::uint32_t needsAgent : 1;  // each of its transitions needs an agent valued first
  };

  /// Forgets what was compiled and makes sure of room for at most `states` states, `transitions`
  /// transitions and `terms` terms, in `arena` (the room already there is kept when it is enough).
  void Reserve(KEPGraphArena& arena, std::size_t states, std::size_t transitions,
               std::size_t terms);
  /// Begins the transitions that leave `state`; the state must not have begun before.
  void BeginState(const KEPDialogState* state);
  /// Adds a transition of the state begun last; its terms follow.
  void AddTransition(std::size_t index);
  /// Adds a term to the transition added last.
  void AddTerm(TermKind kind, const void* object);
  /// Ends the compilation: notes which states have only transitions that need an agent.
  void Seal();

  bool Has(const KEPDialogState* state) const { return Find(state) != nullptr; }
  /// The transitions that leave `state`, or null when none does.
  const State* Find(const KEPDialogState* state) const {
    if (_pArrays == nullptr) return nullptr;
    for (std::uint32_t i = 0; i < _pArrays->stateCount; ++i)
      if (_pArrays->states[i].state == state) return &_pArrays->states[i];
    return nullptr;
  }
  const Transition& At(std::size_t position) const { return _pArrays->transitions[position]; }
  std::span<const Term> Terms(const Transition& t) const {
    return {_pArrays->terms + t.firstTerm, t.terms};
  }

 private:
  /// The three arrays, their counts and their room; the arrays follow in the same piece.
  struct Arrays {
    State* states;
    Transition* transitions;
    Term* terms;
    std::uint32_t stateCount, transitionCount, termCount;
    std::uint32_t stateRoom, transitionRoom, termRoom;
  };
  Arrays* _pArrays = nullptr;  // in the arena; null before the first compilation
};
