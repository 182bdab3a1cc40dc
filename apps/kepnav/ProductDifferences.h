// What differs between the context (the product the session edits) and each product compared with
// it: the parts only in the context, those only in a compared product, and those in both with
// another placement or another property value. Objects are matched by a stable identity: the
// product id the model file gives (the property "ProductId", which the readers of STEP and glTF
// set), else the path under the product's root, so that the same part is found in both although
// the two products have other names or places. Placements are compared relative to each
// product's root, so a compared product set beside the context for the view is no difference.
#pragma once

#include <string>
#include <vector>

class KEPHostSession;

namespace kepnav {

enum class Difference { OnlyInContext, OnlyInCompared, Changed };

struct ProductDifference {
  Difference kind = Difference::Changed;
  std::string path;   // the object's path, in the product it is in (the context's when in both)
  std::string other;  // for Changed: the matched object's path in the compared product
  std::string what;   // for Changed: "placement", "property Material: \"Steel\" -> \"Alu\""...
  /// True for the topmost of a difference that covers a whole branch (an assembly only in one
  /// product): a list shows these, the view tints every object of the branch.
  bool listed = true;
};

/// The differences of the session's products, the context against each other product, in tree
/// order; none when there is only one.
std::vector<ProductDifference> ProductDifferences(const KEPHostSession& session);

}  // namespace kepnav
