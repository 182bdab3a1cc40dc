// KEPTypeTableKeys: a model's table of types (KEPModelData::types) as KEPPositionIndex reads it:
// the types' names as the keys of the table, and each type's parent as a query into it. The reader
// checks the table with them and the session's loader declares it; both index the same table, so
// they share one definition of its keys.
#pragma once

#include "KEPModelData.h"
#include "KEPPositionIndex.h"

#include <cstdint>
#include <vector>

/// The names of the types of a table by their position, for an index of the table.
struct KEPTypeKeys {
  const std::vector<KEPTypeSpec>* types;
  std::uint64_t Hash(std::uint32_t at) const { return KEPNameHash((*types)[at].type); }
  bool Same(std::uint32_t a, std::uint32_t b) const { return (*types)[a].type == (*types)[b].type; }
};

/// The parent of each type of a table, to find in the index of the table.
struct KEPTypeParentQueries {
  const std::vector<KEPTypeSpec>* types;
  std::uint64_t Hash(std::uint32_t q) const { return KEPNameHash((*types)[q].parent); }
  bool IsIt(std::uint32_t q, std::uint32_t at) const {
    return (*types)[at].type == (*types)[q].parent;
  }
};
