/*
 * Builds a frame that holds a main window and a document window, and keeps a file-wide pointer to
 * the frame in force. Install sets that pointer and takes no reference, GetFrame hands it to
 * clients, and a frame destroyed while installed clears it. KEPFaults can make the client getters
 * give null, and the journal records what was really given.
 */
#include "KEPApplicationFrame.h"

#include "KEPDlgWindow.h"
#include "KEPFaults.h"
#include "KEPJournal.h"

KEPImplementPlatformClass(KEPApplicationFrame, KEPBaseUnknown)

namespace {
KEPApplicationFrame* g_frame = nullptr;
}  // namespace

// ::new, not the class allocator: made by the platform itself (see KEPBaseUnknown.h).
KEPApplicationFrame::KEPApplicationFrame()
    : _pMainWindow(::new KEPDlgWindow(nullptr, "MainWindow")),
      _pDocument(::new KEPDlgWindow(_pMainWindow, "Document")) {}

KEPApplicationFrame::~KEPApplicationFrame() {
  if (g_frame == this) g_frame = nullptr;
  // Released in the reverse of the building order, so the document window goes while its parent,
  // the main window, is still held.
  _pDocument->Release();
  _pMainWindow->Release();
}

KEPApplicationFrame* KEPApplicationFrame::GetFrame() {
  KEPApplicationFrame* frame =
      KEPFaults::Get().noFrame || KEPFaults::GivesNull("KEPApplicationFrame::GetFrame") ? nullptr
                                                                                        : g_frame;
  KEPJournalCall("KEPApplicationFrame", "GetFrame").Returns(frame);
  return frame;
}

KEPDlgWindow* KEPApplicationFrame::GetMainWindow() const {
  KEPDlgWindow* window =
      KEPFaults::Get().noMainWindow || KEPFaults::GivesNull("KEPApplicationFrame::GetMainWindow")
          ? nullptr
          : _pMainWindow;
  KEPJournalCall(this, "GetMainWindow").Returns(window);
  return window;
}

KEPDlgWindow* KEPApplicationFrame::GetApplicationDocument() const {
  KEPDlgWindow* window = KEPFaults::Get().noDocumentWindow ||
                                 KEPFaults::GivesNull("KEPApplicationFrame::GetApplicationDocument")
                             ? nullptr
                             : _pDocument;
  KEPJournalCall(this, "GetApplicationDocument").Returns(window);
  return window;
}

void KEPApplicationFrame::Install(KEPApplicationFrame* frame) { g_frame = frame; }
// Gives the installed frame directly, without the fault switches and the journal entry of
// GetFrame.
KEPApplicationFrame* KEPApplicationFrame::Installed() { return g_frame; }
