/*
 * Shows a message box by asking a replaceable policy, shared by all boxes, which button was
 * pressed.
 */
#include "KEPDlgNotify.h"

#include "KEPJournal.h"

KEPImplementPlatformClass(KEPDlgNotify, KEPDlgWindow)

namespace {
KEPMessageBoxPolicy* g_policy = nullptr;
}  // namespace

KEPDlgNotify::KEPDlgNotify(KEPDialog* parent, const KEPString& name, KEPDlgStyle style)
    : KEPDlgWindow(parent, name, style) {
  KEPJournalCall(this, "KEPDlgNotify", parent, name, KEPHex{style});
}

KEPDlgNotify::~KEPDlgNotify() = default;

int KEPDlgNotify::DisplayBlocked(const KEPUnicodeString& message, const KEPUnicodeString& title) {
  KEPJournalCall(this, "DisplayBlocked", message, title);
  SetShownAsBox(true);
  // The policy answers while the box is marked as shown, and its button is returned unchanged.
  // With no policy installed the answer is 1 at once.
  const int button = g_policy ? g_policy->Display(*this, message, title) : 1;
  SetShownAsBox(false);
  return button;
}

void KEPDlgNotify::SetPolicy(KEPMessageBoxPolicy* policy) { g_policy = policy; }
KEPMessageBoxPolicy* KEPDlgNotify::GetPolicy() { return g_policy; }
