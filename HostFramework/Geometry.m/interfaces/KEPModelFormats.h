// KEPModelFormats: the registry of model formats, one table: how each is recognised (a signature
// in its content, its extensions) and who reads it: a reader built into the stand-in, or a
// model-format library of its own that is loaded on the first load of a format that needs it
// (the readers of B-rep and mesh formats bring large libraries that a process that never reads
// such a model should not load). Every front end, the test fixture and the session's loader read
// through here, so that a format is read the same way everywhere.
//
// A format is chosen by its content first (a signature that only it has), then by the file's
// extension; a file that neither tells is read as the JSON of boxes, whose reader then says what
// it found instead. A format whose library this build does not have is refused with its name.
#pragma once

#include "KEPHostFramework_export.h"
#include "KEPModelReadOptions.h"
#include "KEPModelResult.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

struct KEPModelFormat {
  /// "JSON of boxes", "STEP", "glTF (binary)": as errors and listings name it.
  const char* name;
  /// Its extensions, lower case, each with its dot, separated by spaces: ".step .stp".
  const char* extensions;
  /// Whether `text` carries the format's signature; null when its content has none to tell it by.
  bool (*hasSignature)(std::string_view text);
  /// The reader built in, or null when the format is read by `library`.
  KEPModelResult (*read)(std::string_view text, const std::string& file);
  /// The model-format library that reads it when `read` is null (null for a built-in format).
  const char* library;
};

class KEPHOST_API KEPModelFormats {
 public:
  /// Every format known, the built-in ones first.
  static std::span<const KEPModelFormat> All();
  /// The format `text`, read from `file`, is in (see above): never fails, the JSON of boxes being
  /// the last resort.
  static const KEPModelFormat& Choose(std::string_view text, std::string_view file);
  /// Reads `text` with its format; `file` names it in errors. A format that this build cannot
  /// read gives an error of the whole file that names the format and what would read it.
  static KEPModelResult Read(std::string_view text, const std::string& file);
  /// The same with how B-rep is meshed and the limits of the model (the built-in JSON reader has
  /// limits of its own). The readers of the model-format library read `file` from the disk (a
  /// glTF's buffers lie beside it): `text` only tells its format.
  static KEPModelResult Read(std::string_view text, const std::string& file,
                             const KEPModelReadOptions& options);
  /// Writes `data` (KEPModelExport gives a session's) to `file` in the format its extension names,
  /// through the model-format library: glTF (.gltf with its .bin, .glb), with the objects' names,
  /// placements and colours, in metres. The error, or none when it was written.
  static std::optional<KEPModelError> Write(const KEPModelData& data, const std::string& file);
  /// Whether this build reads the format (its reader is built in, or its library is there).
  static bool CanRead(const KEPModelFormat& format);
};
