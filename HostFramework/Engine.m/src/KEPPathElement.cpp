/*
 * Holds a path of objects from root to leaf, with a reference on each, and a cursor that walks it
 * from the leaf up. The constructors that are given elements fill the path through Take, and the
 * destructor undoes that. Make and MakeReserved draw their block from g_keptBlocks, to which
 * operator delete offers it back.
 */
#include "KEPPathElement.h"

#include "KEPJournal.h"
#include "KEPKeptBlocks.h"

#include <algorithm>

KEPImplementPlatformClass(KEPPathElement, KEPBaseUnknown)

namespace {
constinit KEPKeptBlocks g_keptBlocks{sizeof(KEPPathElement)};
}  // namespace

KEPPathElement::KEPPathElement() : _cursor(-1) {}

KEPPathElement::KEPPathElement(std::span<KEPBaseUnknown* const> rootToLeaf) : _cursor(-1) {
  Take(rootToLeaf);
}

KEPPathElement::KEPPathElement(Reserved reserved, std::span<KEPBaseUnknown* const> rootToLeaf)
    : KEPBaseUnknown(reserved), _cursor(-1) {
  Take(rootToLeaf);
}

// The copy starts at its own leaf, wherever the other's cursor stands.
KEPPathElement::KEPPathElement(const KEPPathElement& other) : KEPBaseUnknown(other), _cursor(-1) {
  Take(other.Elements());
}

KEPPathElement::~KEPPathElement() {
  for (KEPBaseUnknown* element : Elements()) element->Release();
  if (_pElements != _local) delete[] _pElements;
}

// For constructors only: it releases nothing held before. Up to kInlineElements stay in the
// object; more need an array, which the destructor frees.
void KEPPathElement::Take(std::span<KEPBaseUnknown* const> rootToLeaf) {
  _size = static_cast<int>(rootToLeaf.size());
  if (_size > kInlineElements) _pElements = new KEPBaseUnknown*[rootToLeaf.size()];
  // Copied one by one: a pick's path is a few elements, fewer than a block copy pays for.
  KEPBaseUnknown** to = _pElements;
  for (KEPBaseUnknown* element : rootToLeaf) {
    element->AddRef();
    *to++ = element;
  }
  // This gives -1 for an empty path, the same state as a walk that has passed the root.
  _cursor = _size - 1;
}

KEPPathElement* KEPPathElement::Make(std::span<KEPBaseUnknown* const> rootToLeaf) {
  return g_keptBlocks.Make<KEPPathElement>(rootToLeaf);
}

KEPPathElement* KEPPathElement::MakeReserved(std::uint32_t serial,
                                             std::span<KEPBaseUnknown* const> rootToLeaf,
                                             bool stepped) {
  KEPPathElement* path = g_keptBlocks.Make<KEPPathElement>(Reserved{serial}, rootToLeaf);
  // Stands for one step to the father already taken: with 3 elements the cursor goes from 2 to 1.
  if (stepped && path->_cursor >= 0) --path->_cursor;
  return path;
}

void KEPPathElement::operator delete(void* p, std::size_t size) noexcept {
  g_keptBlocks.Give(p, size);
}

void KEPPathElement::InitToLeafWatched() {
  KEPJournalCall(this, "InitToLeafElement");
  _cursor = GetSize() - 1;
}

// For a path A/B/C successive calls give C, B, A and then null, as the cursor stops at -1.
KEPBaseUnknown* KEPPathElement::NextFatherWatched() {
  KEPBaseUnknown* element = _cursor >= 0 ? _pElements[_cursor] : nullptr;
  if (_cursor >= 0) --_cursor;
  KEPJournalCall(this, "NextFatherElement").Returns(element);
  return element;
}

KEPBaseUnknown* KEPPathElement::CurrentWatched() const {
  KEPBaseUnknown* element = _cursor >= 0 ? _pElements[_cursor] : nullptr;
  KEPJournalCall(this, "CurrentElement").Returns(element);
  return element;
}

KEPBaseUnknown* KEPPathElement::operator[](int index) const {
  return index >= 0 && index < GetSize() ? _pElements[index] : nullptr;
}

std::string KEPPathElement::Text() const {
  std::string text;
  for (const KEPBaseUnknown* element : Elements()) {
    if (!text.empty()) text += "/";
    text += element->JournalName();
  }
  return text;
}
