/*
 * Holds scene definitions by name in one shared state and switches between them. LoadScene runs
 * every preload step and activates the scene in one call, while LoadSceneAsync only records an
 * operation that Tick advances one step at a time. Both routes end in Activate, which clears the
 * old scene's non-persistent objects and builds the new ones.
 */
#include "engine/core/SceneManager.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

struct SceneState {
    std::map<std::string, SceneDefinition, std::less<>> scenes;
    std::string active;
    std::shared_ptr<AsyncOperation> loading;
};

SceneState& State() {
    static SceneState state;
    return state;
}

void Activate(const std::string& name, const SceneDefinition& def) {
    auto& scene = Scene::Current();
    scene.UnloadNonPersistent();
    State().active = name;
    // The scope closes after build returns, so the new components wake only when the whole scene
    // exists and the active name is already the new one.
    ConstructionScope scope;
    if (def.build) def.build();
}

}  // namespace

void SceneManager::RegisterScene(std::string name, SceneDefinition definition) {
    State().scenes[std::move(name)] = std::move(definition);
}

bool SceneManager::HasScene(std::string_view name) {
    return State().scenes.find(name) != State().scenes.end();
}

bool SceneManager::LoadScene(std::string_view name) {
    auto& s = State();
    auto it = s.scenes.find(name);
    if (it == s.scenes.end()) {
        Log::Error("SceneManager: scene '{}' is not registered", name);
        return false;
    }
    for (auto& step : it->second.preload) step();
    Activate(it->first, it->second);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto& s = State();
    if (!HasScene(name)) {
        Log::Error("SceneManager: scene '{}' is not registered", name);
        return nullptr;
    }
    s.loading = std::make_shared<AsyncOperation>();
    s.loading->scene_ = std::string(name);
    return s.loading;
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }

void SceneManager::Tick() {
    auto& s = State();
    if (!s.loading) return;
    auto op = s.loading;
    auto it = s.scenes.find(op->scene_);
    const auto& steps = it->second.preload;
    if (op->nextStep_ < steps.size()) {
        steps[op->nextStep_++]();
        // With three steps, progress reads 0.3, 0.6 and 0.9; activation waits for a later Tick and
        // for allowActivation_.
        op->progress_ = 0.9f * static_cast<float>(op->nextStep_) / static_cast<float>(steps.size());
        return;
    }
    op->progress_ = 0.9f;
    if (!op->allowActivation_) return;
    // Reset before Activate so that a load requested while the scene is being built is kept.
    s.loading.reset();
    Activate(it->first, it->second);
    op->progress_ = 1.0f;
    op->done_ = true;
}

void SceneManager::Clear() {
    auto& s = State();
    s.scenes.clear();
    s.loading.reset();
    s.active.clear();
}

}  // namespace engine
