/*
 * Turns the words already typed on a shell line into the list of words that may come next. The
 * line is split at blanks, its first one or two words pick an action, and the kind of the next
 * word of that action decides whether the names come from the session host, from the action's own
 * choices or from nowhere. An empty list means nothing to offer, while no value at all hands the
 * word over to file name completion.
 */
#include "ShellCompletion.h"

#include "SessionAction.h"
#include "SessionHost.h"

#include <set>
#include <sstream>

namespace kepnav {
namespace {

/// What may stand as word `given` after the name of `row`, as the kind of that word says.
std::optional<std::vector<std::string>> WordsOfKind(const SessionAction& row, std::size_t given,
                                                    const std::vector<std::string>& typed,
                                                    const SessionHost& host) {
  const ActionWord* word = row.WordAt(given);
  if (word == nullptr) return std::vector<std::string>{};  // nothing more may follow
  switch (word->kind) {
    case WordKind::File:
      return std::nullopt;  // the line editor's own: file names
    case WordKind::Path:
    case WordKind::MadePath:
    case WordKind::AnyPath:
      return host.ObjectPaths();
    case WordKind::Header:
      return host.HeaderNames();
    case WordKind::Starter:
      return host.StarterNames();
    case WordKind::Document:
      return host.DocumentNames();
    case WordKind::Field:
      return host.FieldNames();
    case WordKind::FieldValue:
      // With no word given yet, the last one typed is the action's own name, not a field to look
      // up.
      return given == 0 ? std::vector<std::string>{} : host.FieldChoices(typed.back());
    case WordKind::Choice: {
      std::vector<std::string> choices;
      // A position past the end of the row's words takes the choices of the last one.
      row.EachChoice(std::min(given, row.words.size() - 1),
                     [&](std::string_view choice) { choices.emplace_back(choice); });
      return choices;
    }
    case WordKind::NewName:
    case WordKind::Word:
    case WordKind::Text:
    case WordKind::Number:
      return std::vector<std::string>{};  // nothing is known ahead
  }
  return std::vector<std::string>{};
}

}  // namespace

std::optional<std::vector<std::string>> CompletionCandidates(std::string_view before,
                                                             const SessionHost& host) {
  std::vector<std::string> words;
  std::istringstream in{std::string(before)};
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty()) {
    // A set, because several actions can share a first word; it also sorts them.
    std::set<std::string> first{"help", "quit"};
    for (const SessionAction& row : SessionActions()) {
      const std::string_view name = row.Name();
      first.emplace(name.substr(0, name.find(' ')));
    }
    return std::vector<std::string>(first.begin(), first.end());
  }
  std::size_t nameWords = 1;
  for (const ActionGroup& group : ActionGroups()) {
    if (words[0] != group.word) continue;
    if (words.size() == 1) {
      // What may follow the group's word: its rows' second words, in the table's order.
      std::vector<std::string> keys;
      for (const SessionAction& row : SessionActions()) {
        // The blank after the group's word is tested so that a longer name that merely begins with
        // the same letters is left out.
        const std::string_view name = row.Name();
        if (name.size() > group.word.size() && name.starts_with(group.word) &&
            name[group.word.size()] == ' ')
          keys.emplace_back(name.substr(group.word.size() + 1));
      }
      return keys;
    }
    // A group's action is named by two words, so the count of words given starts after both: four
    // words typed give 4 - 2 = 2.
    nameWords = 2;
  }
  const SessionAction* row = FindAction(nameWords == 1 ? words[0] : words[0] + " " + words[1]);
  // An unknown action gets an empty list, not nullopt, which would bring up file names.
  if (row == nullptr) return std::vector<std::string>{};
  return WordsOfKind(*row, words.size() - nameWords, words, host);
}

}  // namespace kepnav
