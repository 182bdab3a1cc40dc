#include "KEPPathElement.h"

#include "KEPJournal.h"
#include "KEPKeptBlocks.h"

#include <algorithm>
#include <new>

KEPImplementPlatformClass(KEPPathElement, KEPBaseUnknown)

namespace {
constinit KEPKeptBlocks<sizeof(KEPPathElement)> g_pathBlocks;
}  // namespace

KEPPathElement::KEPPathElement() : _cursor(-1) {}

KEPPathElement::KEPPathElement(std::span<KEPBaseUnknown* const> rootToLeaf) : _cursor(-1) {
  Take(rootToLeaf);
}

KEPPathElement::KEPPathElement(const KEPPathElement& other) : KEPBaseUnknown(other), _cursor(-1) {
  Take(other.Elements());
}

KEPPathElement::~KEPPathElement() {
  for (KEPBaseUnknown* element : Elements()) element->Release();
  if (_pElements != _local) delete[] _pElements;
}

void KEPPathElement::Take(std::span<KEPBaseUnknown* const> rootToLeaf) {
  _size = static_cast<int>(rootToLeaf.size());
  if (_size > kInlineElements) _pElements = new KEPBaseUnknown*[rootToLeaf.size()];
  std::copy(rootToLeaf.begin(), rootToLeaf.end(), _pElements);
  for (KEPBaseUnknown* element : Elements()) element->AddRef();
  _cursor = _size - 1;
}

KEPPathElement* KEPPathElement::Make(std::span<KEPBaseUnknown* const> rootToLeaf) {
  return ::new (g_pathBlocks.Take()) KEPPathElement(rootToLeaf);
}

void KEPPathElement::operator delete(void* p, std::size_t size) noexcept {
  g_pathBlocks.Give(p, size);
}

void KEPPathElement::InitToLeafElement() {
  KEPJournalCall(this, "InitToLeafElement");
  _cursor = GetSize() - 1;
}

KEPBaseUnknown* KEPPathElement::NextFatherElement() {
  KEPBaseUnknown* element = _cursor >= 0 ? _pElements[_cursor] : nullptr;
  if (_cursor >= 0) --_cursor;
  KEPJournalCall(this, "NextFatherElement").Returns(element);
  return element;
}

KEPBaseUnknown* KEPPathElement::CurrentElement() const {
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
