#include "PatternGuide.h"

#include "KEPBaseUnknown.h"

namespace kepnav {

const PatternGuide* GuideFor(const KEPBaseUnknown& command) {
  // Most derived first: a one-selection-and-dialog command is also a one-selection command.
  static const std::vector<PatternGuide> guides = {
      {"KEPVALGenericCmd_MultipleSelAndDlgThenOperation",
       "the current selection, then a dialog; operation on its \"Ok\" button",
       {},
       "Activate: TreatASelection(the selected objects), then the dialog (BuildDialog) is shown.\n"
       "\"Ok\" button: Finalize, message, dialog hidden, end.\n"
       "\"Cancel\" button or close: Cancel hook, message, dialog hidden, end.\n"
       "Desactivate: end, no hook."},
      {"KEPVALGenericCmd_MultipleSelAndOperation",
       "operation on the current selection, at activation",
       {},
       "Activate: TreatASelection(the selected objects), Finalize, message, end.\n"
       "No transition: the command never waits."},
      {"KEPVALGenericCmd_OneSelAndDlgThenOperation",
       "any number of picks while a dialog is open, operation on OK",
       {{"IsSelectionValid", "SelectionDone: TreatASelection"},
        {"", "Quit: Cancel hook, message, dialog hidden"},
        {"", "Finish: Finalize, message, dialog hidden"}},
       "BuildGraph shows the dialog (BuildDialog)."},
      {"KEPVALGenericCmd_TwoSelThenOperation",
       "two picks in turn, then operation",
       {{"IsSelectionValid", "FirstSelectionDone: TreatASelection"},
        {"IsSecondSelectionValid",
         "SecondSelectionDone: TreatASecondSelection, Finalize, message"}},
       ""},
      {"KEPVALGenericCmd_OneSelThenOperation",
       "one pick, then operation",
       {{"IsSelectionValid", "SelectionDone: TreatASelection, Finalize, message"}},
       ""},
      {"KEPVALGenericCmd_PLMDocChooser",
       "documents chosen in the PLM chooser, operation on OK",
       {{"", "LaunchChooser: GetTitle, GetComponentInfo, chooser shown"},
        {"", "Finish: Finalize(first chosen), message, chooser hidden"},
        {"", "Quit: chooser hidden"}},
       ""},
      {"KEPVALGenericCmd_DlgThenOperation",
       "dialog, then operation on OK",
       {},
       "Activate: BuildDialog, dialog shown.\n"
       "OK: Finalize, message, dialog hidden, end.\n"
       "Cancel or close: Cancel hook, message, dialog hidden, end."},
      {"KEPVALGenericCmd_OnlyOperation",
       "operation only, at activation",
       {},
       "Activate: Finalize, message, end."},
  };
  for (const PatternGuide& g : guides)
    if (command.IsAKindOf(g.className.c_str())) return &g;
  return nullptr;
}

}  // namespace kepnav
