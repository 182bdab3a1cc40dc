// KEPDialog: a window of the dialog toolkit; a command, so that its events reach commands through
// notifications. Dialogs are created by client code with new and ended by
// RequestDelayedDestruction. The toolkit keeps the list of live dialogs, so the session can find
// what is on screen.
#pragma once

#include "KEPCommand.h"
#include "KEPHostFramework_export.h"

#include <cstdint>
#include <vector>

class KEPDialogListener;

/// Style word of dialogs and message boxes; passed through by the toolkit.
using KEPDlgStyle = std::uint64_t;

class KEPHOST_API KEPDialog : public KEPCommand {
  KEPDeclareClass;

 public:
  /// 2 shows the dialog, 4 hides it.
  static constexpr int Shown = 2;
  static constexpr int Hidden = 4;

  KEPDialog(KEPDialog* parent, const KEPString& name, KEPDlgStyle style = 0);
  KEPDialog(const KEPDialog&) = delete;
  KEPDialog& operator=(const KEPDialog&) = delete;
  ~KEPDialog() override;

  void SetVisibility(int value);
  int GetVisibility() const { return _visibility; }
  bool IsShown() const { return _visibility == Shown; }
  KEPDialog* GetParent() const { return _pParent; }
  KEPDlgStyle GetStyle() const { return _style; }

  /// Every live dialog, in creation order.
  static const std::vector<KEPDialog*>& LiveDialogs();
  /// The one listener told when a dialog is shown or hidden (the session's); null: none. Not
  /// owned.
  static void SetListener(KEPDialogListener* listener);

 protected:
  /// Tells the listener when the dialog's being shown changed from `wasShown`.
  void TellVisibility(bool wasShown) const;
  /// Changes the visibility without a journal line (the modern frames' own flag).
  void SetShown(bool shown) { _visibility = shown ? Shown : Hidden; }

 private:
  KEPDialog* _pParent;
  KEPDlgStyle _style;
  int _visibility = Hidden;
};
