// The memory of the objects a context holds.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

class EntityDescription;
class ManagedObject;
class ObjectContext;

// Makes a context's objects side by side in blocks, and destroys them all at once: a context frees
// its objects only when it is reset or goes. A fetch of tens of thousands of faults makes them with
// one allocation per block instead of one per object, and they lie in memory in the fetch's order.
class ObjectArena
{
public:
    ObjectArena() = default;
    ObjectArena(const ObjectArena &) = delete;
    ObjectArena &operator=(const ObjectArena &) = delete;
    ~ObjectArena() { clear(); }

    // A new object of the entity's class, owned by the arena.
    ManagedObject *make(const EntityDescription &entity, ObjectContext *context);
    // Destroys every object made here, in the order they were made, and frees their memory.
    void clear();

private:
    struct Block
    {
        std::unique_ptr<std::byte[]> memory;
        size_t size = 0;
        size_t used = 0;
    };
    std::vector<Block> m_blocks;
};
