#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot table behind Ref<T>: slot 0 is never handed out, so a zero Ref is none.
struct HandleTable {
    std::vector<std::uint32_t> generations{1};
    std::vector<std::uint32_t> freeSlots;
    std::uint32_t nextInstanceId = 1;
    std::uint32_t live = 0;
};

HandleTable& Table() {
    // Never destroyed: objects may die during static destruction.
    static auto* table = new HandleTable();
    return *table;
}

}  // namespace

Object::Object() {
    auto& t = Table();
    instanceId_ = t.nextInstanceId++;
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(t.generations.size());
        t.generations.push_back(1);
        generations_ = t.generations.data();
        slotCount_ = static_cast<std::uint32_t>(t.generations.size());
    }
    generation_ = t.generations[slot_];
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    ++t.generations[slot_];
    t.freeSlots.push_back(slot_);
    --t.live;
}

std::uint32_t Object::LiveCount() {
    return Table().live;
}

}  // namespace engine
