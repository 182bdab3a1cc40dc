#include "SettingsCmd.h"

#include "KEPDlgDialog.h"
#include "KEPUnicodeString.h"
#include "KepnavPlugin.h"

SettingsCmd::SettingsCmd() : KEPVALGenericCmd_DlgThenOperation("Settings", KEPCommandModeShared) {}

KEPDlgDialog* SettingsCmd::BuildDialog(KEPDialog* parent) {
  KepnavNoteHook(this, "BuildDialog", {KepnavName(parent)});
  // The command takes over the creator's reference.
  return new KEPDlgDialog(parent, "SettingsDialog");
}

HRESULT SettingsCmd::Finalize(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Finalize");
  message = KEPUnicodeString("Settings saved: units mm, highlight on");
  return S_OK;
}

HRESULT SettingsCmd::Cancel(KEPUnicodeString& message) {
  KepnavNoteHook(this, "Cancel");
  message = KEPUnicodeString("Settings left unchanged");
  return S_OK;
}
