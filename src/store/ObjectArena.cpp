// The memory of the objects a context holds.
#include "store/ObjectArena.h"

#include "store/EntityDescription.h"
#include "store/ManagedObject.h"

#include <algorithm>
#include <new>

namespace {

constexpr size_t alignment = alignof(std::max_align_t);
// The first block is small, as most contexts hold a few objects; later ones double up to a size
// that the allocator still takes from its heap rather than mapping anew each time.
constexpr size_t firstBlockSize = 4 * 1024;
constexpr size_t largestBlockSize = 64 * 1024;

constexpr size_t aligned(size_t bytes)
{
    return (bytes + alignment - 1) & ~(alignment - 1);
}

} // namespace

// The objects lie one after the other without a header: each says through its entity how large it
// is, and its base class begins where it begins (one base, no virtual inheritance), so that a block
// of 50,000 invoices costs their objects and nothing beside them.
ManagedObject *ObjectArena::make(const EntityDescription &entity, ObjectContext *context)
{
    const size_t bytes = aligned(entity.objectSize());
    if (m_blocks.empty() || m_blocks.back().size - m_blocks.back().used < bytes) {
        Block block;
        block.size = std::max(bytes, m_blocks.empty() ? firstBlockSize : std::min(largestBlockSize, 2 * m_blocks.back().size));
        block.memory = std::make_unique_for_overwrite<std::byte[]>(block.size);
        m_blocks.push_back(std::move(block));
    }
    Block &block = m_blocks.back();
    std::byte *at = block.memory.get() + block.used;
    ManagedObject *object = entity.makeObject(at, context);
    Q_ASSERT(static_cast<void *>(object) == static_cast<void *>(at));
    block.used += bytes;
    return object;
}

void ObjectArena::clear()
{
    for (Block &block : m_blocks) {
        for (size_t at = 0; at < block.used;) {
            ManagedObject *object = std::launder(reinterpret_cast<ManagedObject *>(block.memory.get() + at));
            at += aligned(object->entity().objectSize());
            object->~ManagedObject();
        }
    }
    m_blocks.clear();
}
