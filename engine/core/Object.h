// Object: base of every scene object and component. Each object holds a handle slot with a
// generation counter, so a Ref<T> to it detects that it has been destroyed.
#pragma once

#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the life of the process; never reused.
    std::uint32_t InstanceId() const { return instanceId_; }

    std::uint32_t HandleSlot() const { return slot_; }
    std::uint32_t HandleGeneration() const { return generation_; }

    // True for a live slot/generation pair (what Ref<T> asks; inline, it is asked constantly).
    static bool IsAlive(std::uint32_t slot, std::uint32_t generation) {
        return slot != 0 && slot < slotCount_ && generations_[slot] == generation;
    }
    // Objects alive right now (tests and leak checks).
    static std::uint32_t LiveCount();

private:
    // A view of the slot table's generations, kept current as it grows.
    static inline const std::uint32_t* generations_ = nullptr;
    static inline std::uint32_t slotCount_ = 0;
    std::uint32_t instanceId_;
    std::uint32_t slot_;
    std::uint32_t generation_;
};

}  // namespace engine
