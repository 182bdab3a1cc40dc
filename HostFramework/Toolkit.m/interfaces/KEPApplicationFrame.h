// KEPApplicationFrame: the application's frame with its main window and its document window. The
// session owns the one frame; either window, or the whole frame, can be switched off for tests.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"

class KEPDlgWindow;

class KEPHOST_API KEPApplicationFrame : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  KEPApplicationFrame();
  KEPApplicationFrame(const KEPApplicationFrame&) = delete;
  KEPApplicationFrame& operator=(const KEPApplicationFrame&) = delete;
  ~KEPApplicationFrame() override;

  /// The application frame, or null.
  static KEPApplicationFrame* GetFrame();
  /// The main window, or null.
  KEPDlgWindow* GetMainWindow() const;
  /// The document window, or null.
  KEPDlgWindow* GetApplicationDocument() const;

  // --- Session side ----------------------------------------------------------------------------
  static void Install(KEPApplicationFrame* frame);
  static KEPApplicationFrame* Installed();

 private:
  KEPDlgWindow* _pMainWindow;
  KEPDlgWindow* _pDocument;
};
