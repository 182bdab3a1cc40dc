/*
 * Offers two document types in the chooser and reports the document opened: GetTitle and
 * GetComponentInfo supply the chooser's title and types, and Finalize receives an object and words
 * the message from its name, type and identifier.
 */
#include "OpenDocumentsCmd.h"

#include "KEPIType.h"
#include "KEPListValKEPIType_var.h"
#include "KEPPLMDocument.h"
#include "KEPUnicodeString.h"

OpenDocumentsCmd::OpenDocumentsCmd()
    : KEPVALGenericCmd_PLMDocChooser("OpenDocuments", "Start", 0, KEPCommandModeExclusive, 0, 0) {}

HRESULT OpenDocumentsCmd::GetTitle(KEPUnicodeString& title) {
  title = KEPUnicodeString("Open drawings and specifications");
  return S_OK;
}

HRESULT OpenDocumentsCmd::GetComponentInfo(KEPListValKEPIType_var& types) {
  types.Append(KEPIType::Named("Drawing"));
  types.Append(KEPIType::Named("Specification"));
  return S_OK;
}

HRESULT OpenDocumentsCmd::Finalize(KEPBaseUnknown* object, KEPUnicodeString& message) {
  auto* document = dynamic_cast<KEPPLMDocument*>(object);
  // An object that is not a PLM document ends in failure, with the message left untouched.
  if (document == nullptr) return E_FAIL;
  message = KEPUnicodeString("Opened " + document->Name() + " (" + document->Type() + " " +
                             document->Identifier() + ")");
  return S_OK;
}
