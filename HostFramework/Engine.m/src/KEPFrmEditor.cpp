/*
 * The editor creates its CSO and HSO with itself and releases both when destroyed. The getters
 * journal what they return, and configured faults can make them return null although the object
 * exists, so callers must handle null.
 */
#include "KEPFrmEditor.h"

#include "KEPFaults.h"
#include "KEPJournal.h"
#include "KEPSO.h"

KEPImplementPlatformClass(KEPFrmEditor, KEPBaseUnknown)

KEPFrmEditor* KEPFrmEditor::_pInstalled = nullptr;
// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPFrmEditor::KEPFrmEditor() : _pCSO(::new KEPCSO), _pHSO(::new KEPHSO) {}

KEPFrmEditor::~KEPFrmEditor() {
  // Destroying an editor that is not the installed one leaves the installed one in place.
  if (_pInstalled == this) _pInstalled = nullptr;
  _pHSO->Release();
  _pCSO->Release();
}

KEPFrmEditor* KEPFrmEditor::GetCurrentEditor() {
  KEPFrmEditor* editor =
      KEPFaults::Get().noCurrentEditor || KEPFaults::GivesNull("KEPFrmEditor::GetCurrentEditor")
          ? nullptr
          : _pInstalled;
  KEPJournalCall("KEPFrmEditor", "GetCurrentEditor").Returns(editor);
  return editor;
}

KEPCSO* KEPFrmEditor::GetCSO() {
  KEPCSO* cso =
      KEPFaults::Get().noCSO || KEPFaults::GivesNull("KEPFrmEditor::GetCSO") ? nullptr : _pCSO;
  KEPJournalCall(this, "GetCSO").Returns(cso);
  return cso;
}

KEPHSO* KEPFrmEditor::GetHSO() {
  KEPHSO* hso = KEPFaults::GivesNull("KEPFrmEditor::GetHSO") ? nullptr : _pHSO;
  KEPJournalCall(this, "GetHSO").Returns(hso);
  return hso;
}
