// The display texts a plugin gives its commands in one language: a message catalogue, a text file
// beside the plugin that its authors maintain (docs/message-catalogue.md). The window shows these
// texts; transcripts, recordings and scripts keep the identifiers, and where a catalogue gives no
// text the identifier is what the person reads.
//
//   # The sample commands, in English.
//   [header CountPartsHdr]
//   name        = Count Parts
//   description = Counts the parts under the selection, or in the whole product
//   icon        = icons/count-parts.png
//   shortcut    = Ctrl+Shift+C
//
//   [field SettingsDialog ShowFasteners]
//   label = Show fasteners
//
// A file of a plugin `DIR/libNAME.so` (or `NAME.dll`) in language LANG is `DIR/NAME.LANG.messages`.
#pragma once

#include "InputResult.h"

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kepnav {

class MessageCatalogue {
 public:
  /// What a section gives texts to, with the identifiers that name it and the attributes it takes.
  enum class Kind { Header, Container, Dialog, Field, Button };

  /// The catalogue in `text`, as read from `file` (named in errors); the first error stops it.
  static InputResult<MessageCatalogue> Parse(std::string_view text, const std::string& file);
  /// The catalogue in a file; an error names the file (and the line) when it cannot be read or
  /// holds what a catalogue does not.
  static InputResult<MessageCatalogue> Read(const std::string& file);

  /// The file of the catalogue of the plugin `pluginFile` in `language` ("de", "pt_BR").
  static std::string FileFor(const std::string& pluginFile, const std::string& language);
  /// The languages to look for, best first, for a locale name ("de_DE.UTF-8" gives "de_DE",
  /// "de", then "en", the language of the samples' and most plugins' own texts).
  static std::vector<std::string> LanguagesFor(const std::string& locale);

  /// The text of an attribute ("name", "label", ...) of what `ids` name ({"CountPartsHdr"};
  /// {"SettingsDialog", "ShowFasteners"} for a field), or null when the catalogue gives none.
  const std::string* Find(Kind kind, const std::vector<std::string>& ids,
                          std::string_view attribute) const;
  /// The folder of the file it was read from (icons are named relative to it), with its final
  /// separator; empty when parsed from a text of no folder.
  const std::string& Folder() const { return _folder; }
  std::size_t Size() const { return _texts.size(); }

 private:
  std::map<std::string, std::string, std::less<>> _texts;  // by "kind id... attribute"
  std::string _folder;
};

}  // namespace kepnav
