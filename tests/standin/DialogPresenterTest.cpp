// The toolkit's dialog presenter: told once per change of visibility of every kind of window, told
// when a visible window is destroyed, handed every message box, and removed when the session ends.
#include "KEPDialogField.h"
#include "KEPDialogPresenter.h"
#include "KEPDlgDialog.h"
#include "KEPDlgNotify.h"
#include "KEPSessionTest.h"
#include "KEPUnicodeString.h"
#include "KEPVidFraDialog.h"

#include <string>
#include <vector>

namespace {

/// Writes what it is told, one line each.
class Recording : public KEPDialogPresenter {
 public:
  void Shown(KEPDialog& dialog) override { lines.push_back("shown " + dialog.Name().Text()); }
  void Hidden(KEPDialog& dialog) override { lines.push_back("hidden " + dialog.Name().Text()); }
  void FieldChanged(KEPDialog& dialog, const KEPDialogField& field) override {
    lines.push_back("field " + dialog.Name().Text() + "." + field.Name().Text() + " = " +
                    field.Value());
  }
  int Display(KEPDlgNotify&, const KEPUnicodeString& message,
              const KEPUnicodeString& title) override {
    lines.push_back("box [" + title.Text() + "] " + message.Text());
    return 1;
  }
  std::vector<std::string> lines;
};

class DialogPresenter : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    Session().Observers().SetDialogPresenter(&presenter);
  }
  Recording presenter;
};

TEST_F(DialogPresenter, HearsEachChangeOnceForEveryKindOfWindow) {
  Session().RunEvent([] {
    auto* classic = new KEPDlgDialog(nullptr, "Classic");
    classic->SetVisibility(KEPDialog::Shown);
    classic->SetVisibility(KEPDialog::Shown);  // no change: nothing told
    classic->SetVisibility(KEPDialog::Hidden);
    auto* frame = new KEPVidFraDialog(nullptr, "Frame");
    frame->SetVisibleFlag(1);
    frame->SetVisibleFlag(0);
    frame->SetVisibleFlag(0);
    classic->RequestDelayedDestruction();
    frame->RequestDelayedDestruction();
  });
  EXPECT_EQ(presenter.lines, (std::vector<std::string>{"shown Classic", "hidden Classic",
                                                       "shown Frame", "hidden Frame"}));
}

/// The session's events of dialogs, with their kind.
class DialogEvents : public KEPSessionObserver {
 public:
  void OnDialogShown(const KEPDialogEvent& e) override { lines.push_back("shown " + Text(e)); }
  void OnDialogHidden(const KEPDialogEvent& e) override { lines.push_back("hidden " + Text(e)); }
  static std::string Text(const KEPDialogEvent& e) {
    return e.name + (e.kind == KEPDialogKind::Frame ? " (frame)" : " (classic)");
  }
  std::vector<std::string> lines;
};

TEST_F(DialogPresenter, AWindowDestroyedWhileShownIsHiddenForThePresenterAndTheObservers) {
  // As when the engine cancels a command whose dialog is up: nothing hides it before it goes.
  DialogEvents events;
  Session().Observers().Add(&events);
  Session().RunEvent([] {
    auto* classic = new KEPDlgDialog(nullptr, "Classic");
    classic->SetVisibility(KEPDialog::Shown);
    auto* frame = new KEPVidFraDialog(nullptr, "Frame");
    frame->SetVisibleFlag(1);
    classic->RequestDelayedDestruction();
    frame->RequestDelayedDestruction();
  });
  Session().Observers().Remove(&events);
  EXPECT_EQ(presenter.lines, (std::vector<std::string>{"shown Classic", "shown Frame",
                                                       "hidden Classic", "hidden Frame"}));
  EXPECT_EQ(events.lines,
            (std::vector<std::string>{"shown Classic (classic)", "shown Frame (frame)",
                                      "hidden Classic (classic)", "hidden Frame (frame)"}));
}

TEST_F(DialogPresenter, HearsOfEachFieldChangeByTheCommandOrThePerson) {
  KEPDlgDialog* dialog = nullptr;
  Session().RunEvent([&] {
    dialog = new KEPDlgDialog(nullptr, "Rename");
    dialog->AddTextField("Suffix", "-RevB");  // a value given while building is no change
    dialog->SetVisibility(KEPDialog::Shown);
    dialog->FindField("Suffix")->SetText("-V2");  // the command
    dialog->FindField("Suffix")->SetText("-V2");  // the same value: no change
  });
  EXPECT_EQ(Session().Dialogs().SetField("Suffix", "-V3"), std::nullopt);  // the person
  Session().RunEvent([&] { dialog->RequestDelayedDestruction(); });
  EXPECT_EQ(presenter.lines,
            (std::vector<std::string>{"shown Rename", "field Rename.Suffix = -V2",
                                      "field Rename.Suffix = -V3", "hidden Rename"}));
}

TEST_F(DialogPresenter, ShowsTheBoxesWhichTheSessionStillRecords) {
  Session().RunEvent([] {
    auto* box = new KEPDlgNotify(nullptr, "Box", 0);
    box->DisplayBlocked(KEPUnicodeString("Done"), KEPUnicodeString("Information"));
    box->RequestDelayedDestruction();
  });
  // The box is drawn by Display alone: it is no window to show or hide.
  EXPECT_EQ(presenter.lines, std::vector<std::string>{"box [Information] Done"});
  ASSERT_EQ(Session().Observers().MessageBoxes().size(), 1u);
  EXPECT_EQ(Session().Observers().MessageBoxes().back().text, "Done");
}

TEST_F(DialogPresenter, IsRemovedWhenTheSessionEnds) {
  KEPDlgDialog* left = nullptr;
  Session().RunEvent([&] {
    left = new KEPDlgDialog(nullptr, "Left");
    left->SetVisibility(KEPDialog::Shown);
  });
  EndSession();
  EXPECT_EQ(KEPDialog::GetPresenter(), nullptr);
  left->Release();  // a window drawn for it may be gone: nobody is told
  EXPECT_EQ(presenter.lines, std::vector<std::string>{"shown Left"});
}

}  // namespace
