/*
 * Answers questions about a frame's buttons by name. Both public functions walk the same list of
 * buttons, taken from the frame's button collection: one turns it into an error text, the other
 * asks the current command engine whether a button's click notification is awaited.
 */
#include "FrameButtons.h"

#include "KEPCommandEngine.h"
#include "KEPInternalStep.h"
#include "KEPVidCtlButton.h"
#include "KEPVidFraDialog.h"
#include "KEPVidLayCollection.h"
#include "Quoting.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace kepnav {
namespace {

// Gives an empty list when the frame is no dialog or has no button collection, so callers need no
// check of their own. The pointers are borrowed from the frame.
std::vector<const KEPVidCtlButton*> Buttons(const KEPVidFraWindow& frame) {
  std::vector<const KEPVidCtlButton*> buttons;
  const auto* dialog = dynamic_cast<const KEPVidFraDialog*>(&frame);
  const KEPVidLayCollection* collection = dialog ? dialog->ButtonCollection() : nullptr;
  if (collection == nullptr) return buttons;
  for (const KEPVidWidget* widget : collection->Widgets())
    if (const auto* button = dynamic_cast<const KEPVidCtlButton*>(widget))
      buttons.push_back(button);
  return buttons;
}

// The cast to unsigned char is needed because `std::tolower` is undefined for negative values
// other than EOF.
bool SameButCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string DescribeMissingButton(const KEPVidFraWindow& frame, const std::string& name) {
  std::string names;
  std::string nearly;
  for (const KEPVidCtlButton* button : Buttons(frame)) {
    const std::string_view shown = button->Name().View();
    names.append(names.empty() ? "" : ", ").append(shown);
    // Only the first near match is kept: asked for `OK`, a frame with `Ok` and `ok` suggests `Ok`.
    if (nearly.empty() && SameButCase(shown, name)) nearly = std::string(shown);
  }
  std::string text = "the frame " + frame.Name().Text() + " has no button " + Quoted(name) +
                     (names.empty() ? ": it has no buttons" : ": its buttons are " + names);
  if (!nearly.empty()) text += " (button names differ by case: " + Quoted(nearly) + ")";
  return text;
}

bool IsButtonAnswered(const KEPVidFraWindow& frame, const std::string& name) {
  const KEPCommandEngine* engine = KEPCommandEngine::Current();
  if (engine == nullptr) return false;
  for (const KEPVidCtlButton* button : Buttons(frame)) {
    if (button->Name().View() != name) continue;
    // Must be alive before `GetClickNotification` and `IsAwaited` run, so that both calls fall
    // within its scope.
    KEPInternalStep internal;  // the look-up is kepnav's, not the command's
    // The first button with the name decides; later ones of the same name are not looked at.
    return engine->IsAwaited(button, button->GetClickNotification());
  }
  return false;
}

}  // namespace kepnav
