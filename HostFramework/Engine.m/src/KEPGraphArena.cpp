#include "KEPGraphArena.h"

#include "KEPKeptBlocks.h"

#include <algorithm>
#include <cassert>
#include <cstdint>

struct KEPGraphArena::Header {
  Header* previous;
  void (*destroy)(void*);
  alignas(KEPGraphArena::kAlignment) unsigned char object[1];  // the object begins here
};

namespace {
// Enough for a one-selection command's guards, action and transition and its compiled arrays, to
// the byte; a larger graph takes further blocks, each twice the one before.
constexpr std::size_t kFirstBlock = 264;
constexpr std::size_t kBlockHeader = 16;  // a Block
constexpr std::size_t kFirstBlockBytes = kBlockHeader + kFirstBlock;
// First blocks of ended commands' graphs, for the next graphs made.
constinit KEPKeptBlocks g_firstBlocks{kFirstBlockBytes};
}  // namespace

KEPGraphArena::~KEPGraphArena() {
  for (Header* h = _pLast; h != nullptr;) {
    Header* previous = h->previous;
    h->destroy(h->object);
    h = previous;
  }
  for (Block* b = _pBlock; b != nullptr;) {
    Block* previous = b->previous;
    if (b->size == kFirstBlock)
      g_firstBlocks.Give(b, kFirstBlockBytes);
    else
      ::operator delete(b);
    b = previous;
  }
}

void* KEPGraphArena::AllocateInNewBlock(std::size_t need) {
  static_assert(sizeof(Block) == kBlockHeader, "the objects follow the block's header");
  const std::size_t room =
      std::max(need, _pBlock ? 2 * static_cast<std::size_t>(_pBlock->size) : kFirstBlock);
  assert(room <= UINT32_MAX && "a graph of more than 4 GB");
  // A first block comes back from an ended command's graph, when one was kept.
  auto* block = static_cast<Block*>(room == kFirstBlock ? g_firstBlocks.Take()
                                                        : ::operator new(kBlockHeader + room));
  *block = Block{_pBlock, static_cast<std::uint32_t>(room), static_cast<std::uint32_t>(need)};
  _pBlock = block;
  return block + 1;
}

void* KEPGraphArena::Allocate(std::size_t size, void (*destroy)(void*)) {
  auto* header = static_cast<Header*>(Allocate(offsetof(Header, object) + size));
  header->previous = _pLast;
  header->destroy = destroy;
  _pLast = header;
  return header->object;
}

void KEPGraphArena::Forget() { _pLast = _pLast->previous; }
