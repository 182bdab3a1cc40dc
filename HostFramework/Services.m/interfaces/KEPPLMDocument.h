// KEPPLMDocument: a document of the PLM catalogue, with its name (unique in the catalogue), its
// type and its identifier in the PLM system. The catalogue holds one reference on each document;
// a chooser hands chosen documents out with one reference for the receiver.
#pragma once

#include "KEPBaseUnknown.h"
#include "KEPHostFramework_export.h"

#include <string>

class KEPHOST_API KEPPLMDocument : public KEPBaseUnknown {
 public:
  KEPPLMDocument(std::string name, std::string type, std::string identifier);
  KEPPLMDocument(const KEPPLMDocument&) = delete;
  KEPPLMDocument& operator=(const KEPPLMDocument&) = delete;

  const std::string& Name() const { return _name; }
  const std::string& Type() const { return _type; }
  const std::string& Identifier() const { return _identifier; }
  /// What the PLM system tells beside the name (each empty when it tells none).
  void SetDetails(std::string revision, std::string state, std::string date);
  const std::string& Revision() const { return _revision; }
  const std::string& State() const { return _state; }
  const std::string& Date() const { return _date; }
  /// Non-zero for "KEPPLMDocument" and for the document's own type name.
  int IsAKindOf(const char* className) const override;
  std::string JournalName() const override { return _name; }

 protected:
  ~KEPPLMDocument() override;

 private:
  std::string _name;
  std::string _type;
  std::string _identifier;
  std::string _revision;
  std::string _state;
  std::string _date;
};
