#include "KEPCompiledGraph.h"

#include <cassert>

void KEPCompiledGraph::Clear() {
  _states.clear();
  _transitions.clear();
  _terms.clear();
}

void KEPCompiledGraph::BeginState(const KEPDialogState* state) {
  assert(!Has(state) && "a state's transitions are compiled together");
  _states.push_back({state, static_cast<std::uint32_t>(_transitions.size()), 0});
}

void KEPCompiledGraph::AddTransition(std::size_t index) {
  assert(!_states.empty() && "a transition leaves the state begun last");
  _transitions.push_back(
      {static_cast<std::uint32_t>(index), static_cast<std::uint32_t>(_terms.size()), 0});
  ++_states.back().count;
}

void KEPCompiledGraph::AddTerm(TermKind kind, const void* object) {
  assert(!_transitions.empty() && "a term belongs to the transition added last");
  _terms.push_back(Term(kind, object));
  ++_transitions.back().terms;
}
