// KEPProductModel: what KEPProductServices works on, installed by the host (the session): the
// product structures, the context first, and the one place that hears of every change made, to
// publish it.
#pragma once

#include <vector>

class KEPProductObject;
struct KEPProductChange;

class KEPProductModel {
 public:
  virtual ~KEPProductModel() = default;
  /// The root products, the context (the edited product) first.
  virtual const std::vector<KEPProductObject*>& Roots() const = 0;
  /// Called once for every change, after it was made.
  virtual void Changed(const KEPProductChange& change) = 0;
};
