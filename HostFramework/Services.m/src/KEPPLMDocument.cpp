#include "KEPPLMDocument.h"

#include <string_view>
#include <utility>

KEPPLMDocument::KEPPLMDocument(std::string name, std::string type, std::string identifier)
    : _name(std::move(name)), _type(std::move(type)), _identifier(std::move(identifier)) {}

KEPPLMDocument::~KEPPLMDocument() = default;

void KEPPLMDocument::SetDetails(std::string revision, std::string state, std::string date) {
  _revision = std::move(revision);
  _state = std::move(state);
  _date = std::move(date);
}

int KEPPLMDocument::IsAKindOf(const char* className) const {
  if (className == nullptr) return 0;
  const std::string_view name(className);
  return name == _type || name == "KEPPLMDocument" || name == "KEPBaseUnknown" ? 1 : 0;
}
