#include "WhereUsedCmd.h"

#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

#include <vector>

namespace {

// The names of the assemblies under `node` that hold a child named `name`, depth first.
void CollectUsers(const KEPProductObject* node, const std::string& name,
                  std::vector<std::string>& users) {
  for (const KEPProductObject* child : KEPProductServices::Children(node)) {
    if (KEPProductServices::Name(child) == name) users.push_back(KEPProductServices::Name(node));
    CollectUsers(child, name, users);
  }
}

}  // namespace

HRESULT WhereUsedCmd::TreatASelection(KEPBaseUnknown* object) {
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  const KEPProductObject* root = part;
  while (KEPProductServices::Father(root) != nullptr) root = KEPProductServices::Father(root);
  std::vector<std::string> users;
  CollectUsers(root, KEPProductServices::Name(part), users);
  _answer = KEPProductServices::Name(part) + " is used in";
  for (std::size_t i = 0; i < users.size(); ++i) _answer += (i ? ", " : " ") + users[i];
  return S_OK;
}

HRESULT WhereUsedCmd::Finalize(KEPUnicodeString& message) {
  message = KEPUnicodeString(_answer);  // shown in an information box; empty shows nothing
  return S_OK;
}
