#include "KEPCompiledGraph.h"

#include "KEPGraphArena.h"

#include <cassert>
#include <memory>
#include <new>

namespace {
/// `count` values of T, default-initialised (each is written before it is read), in the storage
/// at `at`.
template <class T>
T* MakeIn(unsigned char* at, std::size_t count) {
  std::uninitialized_default_construct_n(reinterpret_cast<T*>(at), count);
  return std::launder(reinterpret_cast<T*>(at));
}
}  // namespace

void KEPCompiledGraph::Reserve(KEPGraphArena& arena, std::size_t states, std::size_t transitions,
                               std::size_t terms) {
  const bool fits = _pArrays != nullptr && states <= _pArrays->stateRoom &&
                    transitions <= _pArrays->transitionRoom && terms <= _pArrays->termRoom;
  if (!fits) {
    // Twice what is asked, when room was short before: a command that keeps adding transitions
    // from its actions takes room in proportion to its graph, not to how often it recompiles.
    const std::size_t grow = _pArrays != nullptr ? 2 : 1;
    states *= grow;
    transitions *= grow;
    terms *= grow;
    // One piece: the counts, then each array at the room of the one before (all 8-aligned).
    static_assert(sizeof(Arrays) % 8 == 0 && sizeof(State) % 8 == 0 && alignof(Term) <= 8,
                  "each array begins aligned for its values");
    const std::size_t transitionBytes = (transitions * sizeof(Transition) + 7) / 8 * 8;
    unsigned char* piece = arena.MakeArray<unsigned char>(sizeof(Arrays) + states * sizeof(State) +
                                                          transitionBytes + terms * sizeof(Term));
    auto* arrays = ::new (piece) Arrays{};
    unsigned char* at = piece + sizeof(Arrays);
    arrays->states = MakeIn<State>(at, states);
    at += states * sizeof(State);
    arrays->transitions = MakeIn<Transition>(at, transitions);
    at += transitionBytes;
    arrays->terms = MakeIn<Term>(at, terms);
    arrays->stateRoom = static_cast<std::uint32_t>(states);
    arrays->transitionRoom = static_cast<std::uint32_t>(transitions);
    arrays->termRoom = static_cast<std::uint32_t>(terms);
    _pArrays = arrays;
  }
  _pArrays->stateCount = _pArrays->transitionCount = _pArrays->termCount = 0;
}

void KEPCompiledGraph::BeginState(const KEPDialogState* state) {
  assert(!Has(state) && "a state's transitions are compiled together");
  assert(_pArrays->stateCount < _pArrays->stateRoom && "room reserved for every state");
  _pArrays->states[_pArrays->stateCount++] = {state, _pArrays->transitionCount, 0, 0};
}

void KEPCompiledGraph::AddTransition(std::size_t index) {
  assert(_pArrays->stateCount > 0 && "a transition leaves the state begun last");
  assert(_pArrays->transitionCount < _pArrays->transitionRoom && "room reserved");
  _pArrays->transitions[_pArrays->transitionCount++] = {static_cast<std::uint32_t>(index),
                                                        _pArrays->termCount, 0};
  ++_pArrays->states[_pArrays->stateCount - 1].count;
}

void KEPCompiledGraph::AddTerm(TermKind kind, const void* object) {
  assert(_pArrays->transitionCount > 0 && "a term belongs to the transition added last");
  assert(_pArrays->termCount < _pArrays->termRoom && "room reserved");
  _pArrays->terms[_pArrays->termCount++] = Term(kind, object);
  ++_pArrays->transitions[_pArrays->transitionCount - 1].terms;
}

void KEPCompiledGraph::Seal() {
  if (_pArrays == nullptr) return;
  for (std::uint32_t s = 0; s < _pArrays->stateCount; ++s) {
    State& state = _pArrays->states[s];
    bool needsAgent = true;
    for (std::uint32_t t = state.first; t < state.first + state.count; ++t) {
      const Transition& transition = _pArrays->transitions[t];
      // A guard is tested term by term and stops at the first false one: a first term on an agent
      // makes the whole guard need it.
      if (transition.terms == 0 || _pArrays->terms[transition.firstTerm].Kind() != TermKind::Agent)
        needsAgent = false;
    }
    state.needsAgent = needsAgent ? 1 : 0;
  }
}
