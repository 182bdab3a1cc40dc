/*
 * Edits settings of the product through a dialog. BuildDialog presets units and highlighting from
 * the product's properties and keeps pointers to the fields; Finalize reads the fields back, saves
 * those two as properties, then walks the product tree to show or hide fasteners and bearings.
 * Cancel just sets a message.
 */
#include "SettingsCmd.h"

#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPProductServices.h"
#include "KEPUnicodeString.h"

#include <string>

namespace {
/// Shows or hides every object of `type` under `object`; gives how many changed.
int ShowType(KEPProductObject* object, const char* type, bool shown) {
  int changed = 0;
  // The tests run in order: objects of another type or already in the wanted state are not
  // touched, and one counts as changed when SetVisible succeeds.
  if (object->IsAKindOf(type) && KEPProductServices::IsVisible(object) != shown &&
      SUCCEEDED(KEPProductServices::SetVisible(object, shown)))
    ++changed;
  for (KEPProductObject* child : KEPProductServices::Children(object))
    changed += ShowType(child, type, shown);
  return changed;
}

// The leading comma lets the pieces be appended to a sentence: "fasteners", false and 3 give ",
// fasteners hidden (3 changed)"; with 0 the bracket is dropped.
std::string Told(const char* what, bool shown, int changed) {
  return std::string(", ") + what + (shown ? " shown" : " hidden") +
         (changed ? " (" + std::to_string(changed) + " changed)" : "");
}
}  // namespace

SettingsCmd::SettingsCmd() : KEPVALGenericCmd_DlgThenOperation("Settings", KEPCommandModeShared) {}

KEPDlgDialog* SettingsCmd::BuildDialog(KEPDialog* parent) {
  // The command takes over the creator's reference.
  auto* dialog = new KEPDlgDialog(parent, "SettingsDialog");
  if (dialog == nullptr) return nullptr;
  // The dialog opens on the settings in force.
  const KEPProductObject* context = KEPProductServices::Context();
  const std::string units = KEPProductServices::Property(context, "Units");
  const std::vector<std::string> choices{"mm", "cm", "in"};
  // Units that match no choice leave the index at 0, "mm".
  int index = 0;
  for (std::size_t i = 0; i < choices.size(); ++i)
    if (choices[i] == units) index = static_cast<int>(i);
  _pUnits = dialog->AddChoice("Units", choices, index);
  // Any value but "off" ticks the box.
  _pHighlight =
      dialog->AddCheckBox("Highlight", KEPProductServices::Property(context, "Highlight") != "off");
  _pFasteners = dialog->AddCheckBox("ShowFasteners", true);
  _pBearings = dialog->AddCheckBox("ShowBearings", true);
  return dialog;
}

HRESULT SettingsCmd::Finalize(KEPUnicodeString& message) {
  KEPProductObject* context = KEPProductServices::Context();
  if (context == nullptr || !_pUnits || !_pHighlight || !_pFasteners || !_pBearings) return E_FAIL;
  const std::string units = _pUnits->GetChoiceText();
  const bool highlight = _pHighlight->IsChecked();
  // Properties are saved first: a failure here returns before any object is shown or hidden.
  if (FAILED(KEPProductServices::SetProperty(context, "Units", units)) ||
      FAILED(KEPProductServices::SetProperty(context, "Highlight", highlight ? "on" : "off")))
    return E_FAIL;
  const bool fasteners = _pFasteners->IsChecked();
  const bool bearings = _pBearings->IsChecked();
  const int fastenersChanged = ShowType(context, "Fastener", fasteners);
  const int bearingsChanged = ShowType(context, "Bearing", bearings);
  message = KEPUnicodeString(
      "Settings saved: units " + units + ", highlight " + (highlight ? "on" : "off") +
      Told("fasteners", fasteners, fastenersChanged) + Told("bearings", bearings, bearingsChanged));
  return S_OK;
}

HRESULT SettingsCmd::Cancel(KEPUnicodeString& message) {
  message = KEPUnicodeString("Settings left unchanged");
  return S_OK;
}
