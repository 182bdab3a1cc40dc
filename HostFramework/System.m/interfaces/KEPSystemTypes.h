// Basic value types of the host framework: status codes, class identifiers, reference counts.
#pragma once

#include "KEPHostFramework_export.h"

#include <cstdint>

/// 32-bit status of hooks and services; a negative value is a failure.
using HRESULT = std::int32_t;
using ULONG = std::uint32_t;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001U);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005U);
/// A request that cannot be carried out as given (a bad name, a null object).
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057U);
/// A request that the platform refuses from this caller: the code of a command that the engine
/// has cancelled already (see KEPCommand::IsCancelledByEngine).
inline constexpr HRESULT E_ACCESSDENIED = static_cast<HRESULT>(0x80070005U);

constexpr bool SUCCEEDED(HRESULT status) { return status >= 0; }
constexpr bool FAILED(HRESULT status) { return status < 0; }

/// A class identifier. The registry gives one to every class it registers.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using CLSID = GUID;

constexpr bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

/// Identifier of the root class, as the persistency services expect it.
extern KEPHOST_API const CLSID CLSID_KEPBaseUnknown;

/// Kind of a registered class (the registration's second argument).
enum ENUMTypeOfClass : int {
  TypeOfClass_Interface = 0,
  TypeOfClass_Implementation = 1,
  TypeOfClass_DataExtension = 2,
};
