// Ref<T>: a non-owning handle to an engine object that tests false once the object has
// been destroyed (the engine's null test).
#pragma once

#include <cstdint>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object)  // NOLINT: implicit by design, like a pointer
        : ptr_(object),
          slot_(object ? object->HandleSlot() : 0),
          generation_(object ? object->HandleGeneration() : 0) {}
    template <typename U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    T* Get() const { return Object::IsAlive(slot_, generation_) ? ptr_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const {
        T* p = Get();
        UNPARK_ASSERT(p,
                      "Ref used after its object was destroyed (or a null Ref); test the Ref "
                      "before using it");
        return p;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { *this = Ref(); }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
