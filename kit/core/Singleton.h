// Singleton<T>: the kit's component singleton. Instance() finds or creates the one T (on a
// scene object named after T that survives scene loads); once any T has been destroyed it
// answers none for the rest of the run, so managers torn down at shutdown are not re-created
// by whoever still asks for them.
//
//   class TimeManager : public Vantor::Singleton<TimeManager> { ... };
//   class TweenManager : public Vantor::Singleton<TweenManager, TweenDriver<TweenManager>> { ... };
//
// Also here: ShortTypeName<T>(), the unqualified name of a type ("TweenManager").
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Vantor {

namespace detail {

template <typename T>
constexpr std::string_view PrettyName() {
    return __PRETTY_FUNCTION__;
}

// Cuts the "Ns::Outer::" prefix off a type name, leaving template arguments alone.
inline std::string StripNamespaces(std::string_view name) {
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        const char c = name[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        if (depth == 0 && c == ':' && name[i + 1] == ':') start = i + 2;
    }
    return std::string(name.substr(start));
}

}  // namespace detail

// The type's name without namespaces: "TweenManager", "int", "string".
template <typename T>
std::string ShortTypeName() {
    std::string_view pretty = detail::PrettyName<T>();
    const size_t from = pretty.find("T = ") + 4;
    const size_t to = pretty.find_first_of(";]", from);
    const std::string_view full = pretty.substr(from, to - from);
    if (full == "std::__cxx11::basic_string<char>" || full == "std::basic_string<char>")
        return "string";
    return detail::StripNamespaces(full);
}

// Lets tests and a fresh run bring every singleton back to its start state.
class SingletonBase {
public:
    // Forgets every instance and clears every shutting-down flag.
    static void ResetAll() {
        for (auto reset : Resets()) reset();
    }

protected:
    static void Register(void (*reset)()) {
        for (auto r : Resets()) {
            if (r == reset) return;
        }
        Resets().push_back(reset);
    }

private:
    static std::vector<void (*)()>& Resets() {
        static std::vector<void (*)()> resets;
        return resets;
    }
};

template <typename T, typename Base = engine::Component>
class Singleton : public Base, public SingletonBase {
public:
    // The single T, found or created; none once a T has been destroyed.
    static T* Instance() {
        if (m_ShuttingDown) return nullptr;
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        Register(&ResetShutdown);
        if (!m_Instance) {
            T* found = engine::Scene::Current().template FindObjectOfType<T>(true);
            if (!found) {
                engine::GameObject* object = engine::GameObject::Create(ShortTypeName<T>());
                object->DontDestroyOnLoad();
                // A T that asks for Instance() while it wakes finds itself through the search.
                found = object->template AddComponent<T>();
            }
            m_Instance = found;
        }
        return m_Instance.Get();
    }

    static bool IsShuttingDown() { return m_ShuttingDown; }
    // Back to the start state for T (tests, a new run).
    static void ResetShutdown() {
        m_ShuttingDown = false;
        m_Instance.Reset();
    }

protected:
    Singleton() = default;
    ~Singleton() override {
        m_ShuttingDown = true;
        m_Instance.Reset();
    }

private:
    static inline bool m_ShuttingDown = false;
    static inline std::recursive_mutex m_Lock;
    static inline engine::Ref<T> m_Instance;
};

}  // namespace Vantor
