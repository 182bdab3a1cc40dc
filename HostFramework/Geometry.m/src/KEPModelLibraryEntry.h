// The contract between the registry of model formats and a model-format library: three C entry
// points, looked up by name once the library is loaded. Both sides are built from this one
// header, and the version tells a library of another build apart.
#pragma once

#include "KEPModelReadOptions.h"
#include "KEPModelResult.h"

#include <string>

/// The version of this contract: a library that answers another one is not used.
inline constexpr int kKEPModelLibraryVersion = 2;
inline constexpr const char* kKEPModelLibraryVersionSymbol = "KEPModelLibraryVersion";
inline constexpr const char* kKEPReadModelFileSymbol = "KEPReadModelFile";
inline constexpr const char* kKEPWriteModelFileSymbol = "KEPWriteModelFile";

extern "C" {
/// The version of the contract the library was built with.
using KEPModelLibraryVersionFn = int();
/// Reads the file at `path` as the format named `format` (KEPModelFormat::name) into `result`
/// (its value or its error set, never both); `file` names it in errors. Never throws.
using KEPReadModelFileFn = void(const char* path, const char* file, const char* format,
                                const KEPModelReadOptions* options, KEPModelResult* result);
/// Writes `data` to `path` as the format named `format`; 1 when written, else 0 with what went
/// wrong in `problem`. Never throws.
using KEPWriteModelFileFn = int(const char* path, const char* format, const KEPModelData* data,
                                std::string* problem);
}
