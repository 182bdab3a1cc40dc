// The lines of the session language that a front end builds itself rather than reads from a script
// (the window's actions, the expectations of its recording, the states of its recovery file), as
// typed references to the rows of the table (SessionActions.cpp). A front end writes
// `Words<BuiltLine::Pick>(path)`, never the word "pick": an enumerator that does not exist, a shape
// whose name no row has, a fixed word that its row does not offer as a choice, or a call with the
// wrong number of words does not compile. SessionActions.cpp holds every shape to its row as it
// compiles (ShapeFitsRows); Words holds every call to its shape.
//
// A shape is the line as its row's usage would write it: the row's name, then a token for each
// word after it: `_` for a word the caller gives, `...` (last) for a list that the caller gives,
// any other token a word of the line itself (a choice of its row: `chooser ok`, `compare on`).
#pragma once

#include "SessionAction.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

/// One enumerator for each line that a front end builds, in the order of kLineShapes.
enum class BuiltLine : std::uint8_t {
  Load,
  Select,
  Start,
  ClickStarter,
  Pick,
  PickNothing,
  Set,
  Ok,
  Cancel,
  Close,
  Click,
  Choose,
  ChooserOk,
  ChooserCancel,
  CompareOn,
  CompareOff,
  Escape,
  Undo,
  Redo,
  Reload,
  Hide,
  Show,
  ShowOnly,
  ShowAll,
  Rename,
  SetProperty,
  ExpectHook,
  ExpectMessage,
  ExpectNoMessage,
  ExpectWaiting,
  ExpectEnded,
  ExpectObject,
  ExpectVisible,
  ExpectHidden,
  ExpectProperty,
  ExpectNoProperty,
  ExpectNote,
};

struct LineShape {
  BuiltLine line;
  std::string_view shape;

  /// Calls `f` with each token of the shape, the name's words first.
  template <typename F>
  constexpr void EachToken(F f) const {
    for (std::size_t from = 0; from < shape.size();) {
      const std::size_t blank = std::min(shape.find(' ', from), shape.size());
      f(shape.substr(from, blank - from));
      from = blank + 1;
    }
  }
  /// How many words the caller gives one by one (`_`).
  constexpr std::size_t Given() const {
    std::size_t given = 0;
    EachToken([&](std::string_view token) { given += token == "_"; });
    return given;
  }
  /// True when the caller gives a list as well (`...`).
  constexpr bool TakesList() const { return shape.ends_with(" ..."); }
};

inline constexpr LineShape kLineShapes[] = {
    {BuiltLine::Load, "load _"},
    {BuiltLine::Select, "select ..."},
    {BuiltLine::Start, "start _"},
    {BuiltLine::ClickStarter, "click-starter _"},
    {BuiltLine::Pick, "pick _"},
    {BuiltLine::PickNothing, "pick-nothing"},
    {BuiltLine::Set, "set _ _"},
    {BuiltLine::Ok, "ok"},
    {BuiltLine::Cancel, "cancel"},
    {BuiltLine::Close, "close"},
    {BuiltLine::Click, "click _"},
    {BuiltLine::Choose, "choose ..."},
    {BuiltLine::ChooserOk, "chooser ok"},
    {BuiltLine::ChooserCancel, "chooser cancel"},
    {BuiltLine::CompareOn, "compare on"},
    {BuiltLine::CompareOff, "compare off"},
    {BuiltLine::Escape, "escape"},
    {BuiltLine::Undo, "undo"},
    {BuiltLine::Redo, "redo"},
    {BuiltLine::Reload, "reload"},
    {BuiltLine::Hide, "hide ..."},
    {BuiltLine::Show, "show ..."},
    {BuiltLine::ShowOnly, "show-only ..."},
    {BuiltLine::ShowAll, "show-all"},
    {BuiltLine::Rename, "rename _ _"},
    {BuiltLine::SetProperty, "set-property _ _ _"},
    {BuiltLine::ExpectHook, "expect hook ..."},  // the hook's name, then its arguments
    {BuiltLine::ExpectMessage, "expect message _"},
    {BuiltLine::ExpectNoMessage, "expect no-message"},
    {BuiltLine::ExpectWaiting, "expect waiting"},
    {BuiltLine::ExpectEnded, "expect ended"},
    {BuiltLine::ExpectObject, "expect object _"},
    {BuiltLine::ExpectVisible, "expect visible _ yes"},
    {BuiltLine::ExpectHidden, "expect hidden _"},
    {BuiltLine::ExpectProperty, "expect property _ _ _"},
    {BuiltLine::ExpectNoProperty, "expect no-property _ _"},
    {BuiltLine::ExpectNote, "expect note _ _"},
};

namespace line_detail {

constexpr bool InOrder() {
  for (std::size_t i = 0; i < std::size(kLineShapes); ++i)
    if (kLineShapes[i].line != static_cast<BuiltLine>(i)) return false;
  return std::size(kLineShapes) == static_cast<std::size_t>(BuiltLine::ExpectNote) + 1;
}
static_assert(InOrder(), "kLineShapes holds one shape for each BuiltLine, in their order");

constexpr const LineShape& ShapeOf(BuiltLine line) {
  return kLineShapes[static_cast<std::size_t>(line)];
}

/// The words of `shape` with the caller's words put in (`given` for each `_`, `list` for `...`).
std::vector<std::string> Fill(const LineShape& shape, std::span<const std::string_view> given,
                              std::span<const std::string> list);

constexpr bool IsGroupWord(std::string_view word) {
  for (const ActionGroup& group : ActionGroups())
    if (group.word == word) return true;
  return false;
}

}  // namespace line_detail

/// True when `shape` is a line of one of `rows`: a name that a row has, each token after it a word
/// that the row takes (a fixed one among its choices), as many as the row takes; a list only where
/// the row's last word repeats.
constexpr bool ShapeFitsRows(const LineShape& shape, std::span<const SessionAction> rows) {
  std::string_view name = shape.shape.substr(0, shape.shape.find(' '));
  if (line_detail::IsGroupWord(name))
    name = shape.shape.substr(0, shape.shape.find(' ', name.size() + 1));
  const SessionAction* row = nullptr;
  for (const SessionAction& candidate : rows)
    if (candidate.Name() == name) row = &candidate;
  if (row == nullptr) return false;
  const std::string_view rest =
      name.size() < shape.shape.size() ? shape.shape.substr(name.size() + 1) : std::string_view{};
  const LineShape words{shape.line, rest};
  bool fits = true;
  bool listed = false;  // a `...` came: nothing may follow it
  std::size_t i = 0;
  words.EachToken([&](std::string_view token) {
    const ActionWord* word = row->WordAt(i++);
    fits = fits && !listed && word != nullptr;
    if (!fits) return;
    if (token == "...") {
      listed = true;
      fits = row->MaxWords() == ActionWords::kAnyNumber;
    } else if (token != "_")
      fits = word->kind == WordKind::Choice && row->IsChoice(i - 1, token);
  });
  // A list's length is the parser's to judge; words given one by one are counted here.
  return fits && (listed || i >= row->MinWords());
}

/// The words of a line of shape `L` with the caller's words put in, one for each `_`.
template <BuiltLine L, typename... Word>
requires(std::convertible_to<const Word&, std::string_view>&&...) std::vector<std::string> Words(
    const Word&... words) {
  constexpr const LineShape& shape = line_detail::ShapeOf(L);
  static_assert(!shape.TakesList(), "this line ends in a list: give the list (a vector of words)");
  static_assert(sizeof...(Word) == shape.Given(),
                "give this line a word for each `_` of its shape");
  const std::array<std::string_view, sizeof...(Word)> given{std::string_view(words)...};
  return line_detail::Fill(shape, given, {});
}

/// The words of a line of shape `L` that ends in a list (`...`), with the list put in.
template <BuiltLine L>
std::vector<std::string> Words(std::span<const std::string> list) {
  constexpr const LineShape& shape = line_detail::ShapeOf(L);
  static_assert(shape.TakesList() && shape.Given() == 0,
                "only a line whose shape is its name and `...` takes a list");
  return line_detail::Fill(shape, {}, list);
}

}  // namespace kepnav
