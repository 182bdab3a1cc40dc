// KEPBoxingOfKEPUnicodeString: a text held in a platform object, so that it can travel where a
// KEPBaseUnknown is expected (the values of command header arguments).
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPBaseUnknown_var.h"
#include "KEPHostFramework_export.h"
#include "KEPMetaClass.h"
#include "KEPUnicodeString.h"

class KEPHOST_API KEPBoxingOfKEPUnicodeString : public KEPBaseUnknown {
  KEPDeclareClass;

 public:
  /// Failure of Unbox: the value holds no text.
  static constexpr HRESULT TypeMismatch = static_cast<HRESULT>(0x80020005U);

  /// A boxed copy of `text`; the creator holds the one reference.
  explicit KEPBoxingOfKEPUnicodeString(const KEPUnicodeString& text);
  KEPBoxingOfKEPUnicodeString(const KEPBoxingOfKEPUnicodeString&) = delete;
  KEPBoxingOfKEPUnicodeString& operator=(const KEPBoxingOfKEPUnicodeString&) = delete;

  /// S_OK, `text` set to the boxed text (empty included), when `value` is a boxed text.
  /// TypeMismatch, `text` untouched, when `value` is null or another kind of object, or when the
  /// session's unboxFails switch is on.
  static HRESULT Unbox(const KEPBaseUnknown_var& value, KEPUnicodeString& text);

  const KEPUnicodeString& Text() const { return _text; }

 protected:
  ~KEPBoxingOfKEPUnicodeString() override;

 private:
  KEPUnicodeString _text;
};
