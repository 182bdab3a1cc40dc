// A review: what a session changed in its products (renames, visibility, properties, notes),
// saved beside the model as a JSON file and opened on top of the model again, rather than a
// rewrite of the model itself. Each changed object is keyed by its path as loaded (the names the
// data gave it and its fathers), so that an edit to one occurrence of a shared assembly stays on
// that occurrence and a renamed object is found again. Only the net change is kept: a rename taken
// back by undo, or a property set back to its loaded value, is no change (docs/models.md).
//
//   {"review": 1, "objects": [
//     {"path": "Bike/Frame/TopTube", "name": "TopTube-V2", "visible": false,
//      "properties": {"Material": "Steel", "Colour": null}, "notes": ["check the weld"]}]}
#pragma once

#include "InputResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class KEPHostSession;
class KEPProductObject;

namespace kepnav {

struct ReviewEdit {
  std::string path;                 // as loaded
  std::optional<std::string> name;  // the new name
  std::optional<bool> visible;
  /// Each property set (a value) or taken away (none), by name, in the order first changed.
  std::vector<std::pair<std::string, std::optional<std::string>>> properties;
  std::vector<std::string> notes;  // added, in order
  bool operator==(const ReviewEdit&) const = default;
};

struct Review {
  std::vector<ReviewEdit> edits;  // in the order the objects were first changed
  bool operator==(const Review&) const = default;
};

/// The object that the data loaded at `path`, by the names it was loaded with (renames followed);
/// null when the data loaded none there.
const KEPProductObject* ObjectLoadedAt(const KEPHostSession& session, std::string_view path);
/// What the session changed in its products, net of what was taken back.
Review ReviewOf(const KEPHostSession& session);
/// The review as the file holds it (JSON, two spaces of indent, a final newline).
std::string ReviewText(const Review& review);
/// The review in `text`, as read from `file` (named in errors, with the line of a syntax error
/// and the object of an error of content).
InputResult<Review> ParseReview(const std::string& text, const std::string& file);
/// The review in a file.
InputResult<Review> ReadReview(const std::string& file);
/// Writes the review to `file` whole, or leaves what was there: an error text when it cannot.
std::optional<std::string> WriteReview(const Review& review, const std::string& file);
/// Makes the review's changes through the product services, as a person would, each object found
/// by its path as loaded. Nothing is changed, and the error says which path, when an object is not
/// in the session's products; the count of changes made otherwise.
InputResult<std::size_t> ApplyReview(const Review& review, KEPHostSession& session);

}  // namespace kepnav
