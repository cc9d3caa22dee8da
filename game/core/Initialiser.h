// Initialiser: the template core's start-up in the game scene. As it is created it runs
// CreateComponent of every module of its settings in order (once per run: a second
// initialiser removes itself); on its first frame StartInit of each.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ProjectInitSettings.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Canvas;
}

namespace Brenvale {

class Initialiser : public engine::Component {
public:
    static constexpr std::string_view ALREADY_INITIALIZED =
        "[Initialiser]: Game is already initialized!";

    std::shared_ptr<ProjectInitSettings> initSettings;
    engine::Ref<engine::ui::Canvas> systemCanvas;

    static bool IsInitialized() { return isInitialized; }
    static engine::ui::Canvas* SystemCanvas() { return systemCanvas_.Get(); }
    static engine::GameObject* InitialiserObject() { return initialiserObject_.Get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    bool owner_ = false;
    static inline bool isInitialized = false;
    static inline engine::Ref<engine::ui::Canvas> systemCanvas_;
    static inline engine::Ref<engine::GameObject> initialiserObject_;
};

}  // namespace Brenvale
