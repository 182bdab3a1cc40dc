// Dialog fields: placed in a column in order, in classic dialogs and modern frames; read and set
// by the command and by the session as a user would (one event, a change notification, a typed
// event for the observers); a value that is none of the field's changes nothing; errors name the
// dialog and its fields.
#include "KEPDialogField.h"
#include "KEPDlgDialog.h"
#include "KEPNotification.h"
#include "KEPSessionObserver.h"
#include "KEPSessionTest.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"

#include <gmock/gmock.h>

namespace {

/// Counts the change notifications of one field.
class Listener : public KEPCommand {
 public:
  explicit Listener(KEPDialogField* field) : KEPCommand("Listener") {
    AddAnalyseNotificationCB(field, field->GetChangeNotification(),
                             static_cast<KEPCommandMethod>(&Listener::OnChange), nullptr);
  }
  int changes = 0;

 private:
  void OnChange(KEPCommand*, KEPNotification*, void*) { ++changes; }
};

/// Writes every field change as "dialog.field kind|before|after", with the journal's length then.
class FieldLog final : public KEPSessionObserver {
 public:
  void OnFieldChanged(const KEPFieldChangedEvent& e) override {
    lines.push_back(e.dialogName + "." + e.fieldName + " " + e.field->KindName() + "|" + e.before +
                    "|" + e.after);
    journalAt.push_back(KEPJournal::Lines().size());
  }
  std::vector<std::string> lines;
  std::vector<std::size_t> journalAt;
};

class DialogFields : public KEPSessionTest {
 protected:
  void SetUp() override {
    KEPSessionTest::SetUp();
    Session().Observers().Add(&log);
  }
  FieldLog log;  // outlives the session, which the base's TearDown ends

  /// A classic dialog with one field of each kind, shown.
  KEPDlgDialog* Shown() {
    auto* dialog = ::new KEPDlgDialog(nullptr, "Form");
    dialog->AddLabel("Title", "Rename");
    dialog->AddTextField("Name", "Saddle");
    dialog->AddCheckBox("Hide", false);
    dialog->AddChoice("Units", {"mm", "cm"}, 0);
    dialog->AddNumberField("Scale", 1);
    dialog->SetVisibility(KEPDialog::Shown);
    return dialog;
  }
};

TEST_F(DialogFields, StandInAColumnInTheOrderTheyWereAddedEachOnce) {
  KEPDlgDialog* dialog = Shown();
  std::vector<std::string> column;
  for (const KEPDialogField* f : dialog->Fields())
    column.push_back(f->Name().Text() + ":" + f->KindName() + "=" + f->Value());
  EXPECT_EQ(column,
            (std::vector<std::string>{"Title:label=Rename", "Name:text=Saddle",
                                      "Hide:check box=off", "Units:choice=mm", "Scale:number=1"}));
  EXPECT_EQ(dialog->AddTextField("Name"), nullptr) << "a name is taken once per dialog";
  EXPECT_EQ(dialog->AddTextField(""), nullptr);
  EXPECT_EQ(dialog->Fields().size(), 5u);
  dialog->Release();
}

TEST_F(DialogFields, ModernFramesHoldFieldsAndRowsOfButtons) {
  auto* frame = ::new KEPVidFraDialog(nullptr, "Frame");
  frame->AddTextField("Suffix", "-RevB");
  frame->AddButton("Apply");
  frame->NewButtonRow();
  frame->AddButton("Ok");
  frame->AddButton("Cancel");
  frame->NewButtonRow();  // an empty last row is left out
  frame->SetVisibleFlag(1);
  EXPECT_EQ(Session().Dialogs().ShownField("Suffix"), frame->FindField("Suffix"));
  const auto rows = frame->ButtonRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].size(), 1u);
  EXPECT_EQ(rows[1][1]->Name().Text(), "Cancel");
  EXPECT_FALSE(Session().Dialogs().SetField("Suffix", "-C"));
  EXPECT_EQ(frame->FindField("Suffix")->GetText(), "-C");
  frame->Release();
}

struct ValueCase {
  const char* name;
  const char* field;
  const char* text;
  const char* value;  // after the attempt
  bool accepted;
};
/// By name: the table's padding is no value to print (memcheck reads it as uninitialised).
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class FieldValue : public DialogFields, public testing::WithParamInterface<ValueCase> {};

TEST_P(FieldValue, IsTakenOnlyWhenItIsOneOfTheFields) {
  KEPDlgDialog* dialog = Shown();
  KEPDialogField* field = dialog->FindField(GetParam().field);
  auto* listener = ::new Listener(field);
  const auto error = Session().Dialogs().SetField(GetParam().field, GetParam().text);
  EXPECT_EQ(!error, GetParam().accepted) << error.value_or("");
  EXPECT_EQ(field->Value(), GetParam().value);
  EXPECT_EQ(listener->changes, GetParam().accepted ? 1 : 0);
  EXPECT_EQ(log.lines.size(), static_cast<std::size_t>(listener->changes))
      << "observers hear of each change the subscribers hear of";
  if (error) {
    EXPECT_THAT(*error, testing::HasSubstr(std::string("\"") + GetParam().field + "\""));
    EXPECT_THAT(*error, testing::HasSubstr("Form"));
  }
  listener->Release();
  dialog->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldValue,
    testing::Values(ValueCase{"Text", "Name", "Seat", "Seat", true},
                    ValueCase{"EmptyText", "Name", "", "", true},
                    ValueCase{"LabelIsNotEditable", "Title", "Other", "Rename", false},
                    ValueCase{"CheckOn", "Hide", "on", "on", true},
                    ValueCase{"CheckYes", "Hide", "yes", "off", false},
                    ValueCase{"Choice", "Units", "cm", "cm", true},
                    ValueCase{"NotAChoice", "Units", "in", "mm", false},
                    ValueCase{"Number", "Scale", "2.5", "2.5", true},
                    ValueCase{"NumberWithTrail", "Scale", "2x", "1", false},
                    ValueCase{"NumberEmpty", "Scale", "", "1", false},
                    ValueCase{"NumberInfinite", "Scale", "inf", "1", false},
                    ValueCase{"NumberOutOfRange", "Scale", "1e999", "1", false}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(DialogFields, TheSameValueAgainIsNoChange) {
  KEPDlgDialog* dialog = Shown();
  auto* listener = ::new Listener(dialog->FindField("Name"));
  EXPECT_FALSE(Session().Dialogs().SetField("Name", "Saddle"));
  dialog->FindField("Name")->SetText("Saddle");
  EXPECT_EQ(listener->changes, 0);
  dialog->FindField("Name")->SetText("Seat");  // the command's own change is heard too
  EXPECT_EQ(listener->changes, 1);
  listener->Release();
  dialog->Release();
}

TEST_F(DialogFields, AMissingFieldIsToldWithTheDialogShownAndItsFields) {
  EXPECT_THAT(Session().Dialogs().SetField("Name", "x").value_or(""),
              testing::HasSubstr("no dialog is shown"));
  KEPDlgDialog* dialog = Shown();
  EXPECT_EQ(Session().Dialogs().SetField("Nmae", "x").value_or(""),
            "no field \"Nmae\" in the dialogs shown: Form has Title, Name, Hide, Units, Scale");
  dialog->SetVisibility(KEPDialog::Hidden);
  EXPECT_TRUE(Session().Dialogs().SetField("Name", "x"))
      << "a hidden dialog's fields are not reachable";
  EXPECT_EQ(dialog->FindField("Name")->GetText(), "Saddle");
  dialog->Release();
}

TEST_F(DialogFields, ASetFieldIsJournalledThenPublishedWithTheValuesBeforeAndAfter) {
  KEPDlgDialog* dialog = Shown();
  Session().ClearJournal();
  EXPECT_FALSE(Session().Dialogs().SetField("Units", "cm"));
  ASSERT_THAT(log.lines, testing::ElementsAre("Form.Units choice|mm|cm"));
  ASSERT_FALSE(Journal().empty());
  EXPECT_EQ(Journal().front(), "KEPHostSession::SetField(\"Units\", \"cm\")");
  EXPECT_GE(log.journalAt.front(), 1u) << "the user's action is journalled before its change";
  log.lines.clear();
  dialog->FindField("Hide")->SetChecked(true);  // the command's own change is published too
  EXPECT_THAT(log.lines, testing::ElementsAre("Form.Hide check box|off|on"));
  dialog->Release();
}

}  // namespace
