// MonoSingleton<T>: the template core's simpler component singleton. Instance() returns the
// stored T, creating it (on a scene object named after T that survives scene loads) when there
// is none or it has been destroyed. Used by the frame-task manager.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "kit/core/Singleton.h"

namespace Brenvale {

template <typename T, typename Base = engine::Component>
class MonoSingleton : public Base {
public:
    static T* Instance() {
        if (!instance_) {
            // A T that asks for Instance() while it wakes gets itself, not a second copy.
            if (creating_) return creating_->template GetComponent<T>();
            engine::GameObject* object = engine::GameObject::Create(Vantor::ShortTypeName<T>());
            object->DontDestroyOnLoad();
            creating_ = object;
            T* created = object->template AddComponent<T>();
            creating_ = nullptr;
            instance_ = created;
        }
        return instance_.Get();
    }

protected:
    MonoSingleton() = default;

private:
    static inline engine::Ref<T> instance_;
    static inline engine::GameObject* creating_ = nullptr;
};

}  // namespace Brenvale
