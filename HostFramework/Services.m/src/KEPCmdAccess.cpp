#include "KEPCmdAccess.h"

#include "KEPCmdContainer.h"
#include "KEPJournal.h"

#include <utility>

KEPImplementPlatformClass(KEPCmdAccess, KEPBaseUnknown)

KEPCmdAccess::KEPCmdAccess(const KEPString& name, Persistence persistence)
    : _name(name), _persistence(persistence) {}

KEPCmdAccess::~KEPCmdAccess() { ReleaseChain(std::exchange(_pNext, nullptr)); }

HRESULT KEPCmdAccess::SetNext(KEPCmdAccess* next) {
  const HRESULT status = Place(next, this, _pNext) ? S_OK : E_FAIL;
  KEPJournalCall(this, "SetNext", next);
  return status;
}

KEPCmdAccess* KEPCmdAccess::GetNext() const {
  KEPJournalCall(this, "GetNext").Returns(_pNext);
  return _pNext;
}

bool KEPCmdAccess::Reaches(const KEPCmdAccess* target) const {
  for (const KEPCmdAccess* access = this; access != nullptr; access = access->_pNext) {
    if (access == target) return true;
    const auto* container = dynamic_cast<const KEPCmdContainer*>(access);
    if (container && container->FirstChild() && container->FirstChild()->Reaches(target))
      return true;
  }
  return false;
}

bool KEPCmdAccess::Place(KEPCmdAccess* access, KEPCmdAccess* owner, KEPCmdAccess*& slot) {
  // A placed access has an owner holding its one reference: placing it again would make two. An
  // access that reaches its new owner would make the tree a loop that nothing ever releases.
  if (access == nullptr || access->IsPlaced() || access->Reaches(owner)) return false;
  KEPCmdAccess* end = access;
  while (end->_pNext != nullptr) end = end->_pNext;
  if (KEPCmdAccess* displaced = slot) {
    end->_pNext = displaced;
    displaced->_pOwner = end;
  }
  slot = access;
  access->_pOwner = owner;
  return true;
}

void KEPCmdAccess::ReleaseChain(KEPCmdAccess* first) {
  for (KEPCmdAccess* access = first; access != nullptr;) {
    access->_pOwner = nullptr;
    // An access that this release ends gives its chain to the loop, so that a long level does not
    // nest one destructor in another.
    KEPCmdAccess* after =
        access->RefCount() == 1 ? std::exchange(access->_pNext, nullptr) : nullptr;
    access->Release();
    access = after;
  }
}
