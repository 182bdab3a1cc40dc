// KEPFrmEditor: the editor of the edited document; holds the current selection (CSO) and the
// highlighted set (HSO). The session owns the one editor.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

class KEPCSO;
class KEPHSO;

class KEPHOST_API KEPFrmEditor : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  KEPFrmEditor();
  KEPFrmEditor(const KEPFrmEditor&) = delete;
  KEPFrmEditor& operator=(const KEPFrmEditor&) = delete;
  ~KEPFrmEditor() override;

  /// The current editor, or null (no session, or the fault switch).
  static KEPFrmEditor* GetCurrentEditor();
  /// The current set of objects, or null (fault switch).
  KEPCSO* GetCSO();
  KEPHSO* GetHSO();

  // --- Engine side -----------------------------------------------------------------------------
  static KEPFrmEditor* Installed() { return _pInstalled; }
  static void Install(KEPFrmEditor* editor) { _pInstalled = editor; }
  KEPCSO* CSO() const { return _pCSO; }
  KEPHSO* HSO() const { return _pHSO; }

 private:
  static KEPFrmEditor* _pInstalled;  // the session's editor, or null

  KEPCSO* _pCSO;
  KEPHSO* _pHSO;
};
