#include "WhereUsedCmd.h"

#include "KEPProductObject.h"
#include "KEPUnicodeString.h"
#include "KepnavPlugin.h"

#include <vector>

namespace {

// The names of the assemblies under `node` that hold a child named `name`, depth first.
void CollectUsers(const KEPProductObject& node, const std::string& name,
                  std::vector<std::string>& users) {
  for (const KEPProductObject* child : node.Children()) {
    if (child->Name() == name) users.push_back(node.Name());
    CollectUsers(*child, name, users);
  }
}

}  // namespace

HRESULT WhereUsedCmd::TreatASelection(KEPBaseUnknown* object) {
  KepnavNoteHook(this, "TreatASelection", {KepnavName(object)});  // seen in kepnav's transcript
  auto* part = dynamic_cast<KEPProductObject*>(object);
  if (part == nullptr) return E_FAIL;
  const KEPProductObject* root = part;
  while (root->Parent() != nullptr) root = root->Parent();
  std::vector<std::string> users;
  CollectUsers(*root, part->Name(), users);
  _answer = part->Name() + " is used in";
  for (std::size_t i = 0; i < users.size(); ++i) _answer += (i ? ", " : " ") + users[i];
  return S_OK;
}

HRESULT WhereUsedCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  message = KEPUnicodeString(_answer);  // shown in an information box; empty shows nothing
  return S_OK;
}
