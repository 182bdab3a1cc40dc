/*
 * Picks a model's format and passes the work to the reader or writer for it. A signature in the
 * text decides first, then the file's extension, then the first row of the table. Formats with a
 * reader in the table are read from the text in memory; the others go to the loaded library, which
 * gets the file's path instead. Failures come back as errors that name the file.
 */
#include "KEPModelFormats.h"

#include "KEPJsonModelReader.h"
#include "KEPModelLibrary.h"
#include "KEPText.h"

#include <algorithm>
#include <cctype>

namespace {

using KEPText::Quoted;

/// The text without a leading byte-order mark and white space.
std::string_view Content(std::string_view text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const auto first = text.find_first_not_of(" \t\r\n");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}

bool IsStep(std::string_view text) { return Content(text).starts_with("ISO-10303-21;"); }

/// IGES is a file of 80-column records whose first section is the start section: its letter 'S'
/// is in column 73 of the first record.
bool IsIges(std::string_view text) {
  const std::string_view first = text.substr(0, text.find('\n'));
  // A carriage return before the newline is not counted, so records with Windows line ends still
  // measure 80.
  const std::size_t length = first.ends_with('\r') ? first.size() - 1 : first.size();
  return length == 80 && first[72] == 'S';
}

// Tested from the very first byte, without the skipping of white space that the STEP test allows.
bool IsBinaryGltf(std::string_view text) { return text.starts_with("glTF"); }

/// The formats of B-rep and mesh models are read by this library (KEPModelLibrary), loaded when
/// first needed; a refusal names it when this build has none.
constexpr const char* kModelLibrary = "the model-format library";

// Order matters: signatures and extensions are tried from the top, and the first row is also the
// fallback when nothing matches. Extensions are in lower case with single spaces between them, as
// HasExtension expects. A row without a reader must name a library, since the refusal in Read
// prints that name.
constexpr KEPModelFormat kFormats[] = {
    {"JSON of boxes", ".json", nullptr, &KEPJsonModelReader::Read, nullptr},
    {"STEP", ".step .stp", &IsStep, nullptr, kModelLibrary},
    {"IGES", ".iges .igs", &IsIges, nullptr, kModelLibrary},
    {"glTF (binary)", ".glb", &IsBinaryGltf, nullptr, kModelLibrary},
    {"glTF", ".gltf", nullptr, nullptr, kModelLibrary},
    {"OBJ", ".obj", nullptr, nullptr, kModelLibrary},
    {"STL", ".stl", nullptr, nullptr, kModelLibrary},
};

/// ".STEP" of "dir.v2/Part.STEP", lower case; empty when the name has no extension.
std::string ExtensionOf(std::string_view file) {
  const auto slash = file.find_last_of("/\\");
  const std::string_view name = slash == std::string_view::npos ? file : file.substr(slash + 1);
  const auto dot = name.rfind('.');
  // A name whose only dot comes first, such as ".step", counts as having no extension.
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(name.substr(dot));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

// Compares whole entries: for ".step .stp", ".stp" misses the first, then matches the rest, while
// ".st" matches neither. The extension must already be in lower case.
bool HasExtension(const KEPModelFormat& format, std::string_view extension) {
  std::string_view list = format.extensions;
  while (!list.empty()) {
    const auto space = list.find(' ');
    if (list.substr(0, space) == extension) return true;
    list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
  }
  return false;
}

/// "JSON of boxes (.json)": what this build reads, for a refusal.
std::string Readable() {
  std::string list;
  for (const KEPModelFormat& format : kFormats)
    if (KEPModelFormats::CanRead(format))
      list +=
          (list.empty() ? "" : ", ") + std::string(format.name) + " (" + format.extensions + ")";
  return list;
}

}  // namespace

std::span<const KEPModelFormat> KEPModelFormats::All() { return kFormats; }

// Content outweighs the name: text that starts as STEP is taken as STEP even if the file is called
// "part.json". With no signature and an unknown or absent extension, the JSON row is returned, so
// there is always a result.
const KEPModelFormat& KEPModelFormats::Choose(std::string_view text, std::string_view file) {
  for (const KEPModelFormat& format : kFormats)
    if (format.hasSignature && format.hasSignature(text)) return format;
  const std::string extension = ExtensionOf(file);
  if (!extension.empty())
    for (const KEPModelFormat& format : kFormats)
      if (HasExtension(format, extension)) return format;
  return kFormats[0];
}

bool KEPModelFormats::CanRead(const KEPModelFormat& format) {
  // Asking for the library's reader may load it, so this can cost more than a look at the table.
  return format.read != nullptr || (format.library != nullptr && KEPModelLibrary::Reader());
}

KEPModelResult KEPModelFormats::Read(std::string_view text, const std::string& file) {
  return Read(text, file, KEPModelReadOptions{});
}

KEPModelResult KEPModelFormats::Read(std::string_view text, const std::string& file,
                                     const KEPModelReadOptions& options) {
  // The text only serves to choose the format when the library does the reading.
  const KEPModelFormat& format = Choose(text, file);
  if (format.read != nullptr) return format.read(text, file);
  if (KEPReadModelFileFn* reader = format.library ? KEPModelLibrary::Reader() : nullptr) {
    KEPModelResult result;
    reader(file.c_str(), file.c_str(), format.name, &options, &result);
    // A library call that sets neither a value nor an error is turned into an error, so the caller
    // gets one or the other.
    if (!result.value && !result.error)
      return KEPModelResult::Failed({file, 0, "cannot read " + Quoted(file) + ": no answer"});
    return result;
  }
  return KEPModelResult::Failed({file, 0,
                                 "cannot read " + Quoted(file) + ": it is a " + format.name +
                                     " model, which " + format.library +
                                     " reads, and this build has none; it reads " + Readable()});
}

std::optional<KEPModelError> KEPModelFormats::Write(const KEPModelData& data,
                                                    const std::string& file) {
  // Empty text matches no signature, so the extension alone decides. An unknown one falls back to
  // the JSON row, which has a reader and is therefore refused below, as ".json" itself is.
  const KEPModelFormat& format = Choose("", file);
  KEPWriteModelFileFn* writer = KEPModelLibrary::Writer();
  if (format.read != nullptr || writer == nullptr)
    return KEPModelError{file, 0,
                         "cannot write " + Quoted(file) + ": " +
                             (writer == nullptr ? "this build has no model-format library"
                                                : "its extension names no format written")};
  std::string problem;
  // The writer answers nonzero for success, unlike the usual exit codes.
  if (writer(file.c_str(), format.name, &data, &problem) != 0) return std::nullopt;
  return KEPModelError{file, 0, "cannot write " + Quoted(file) + ": " + problem};
}
