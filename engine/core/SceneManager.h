// SceneManager: scenes registered by name as builders; loading replaces every object not
// marked to survive scene loads. An asynchronous load runs its preload steps one per frame
// (progress up to 0.9) and activates only once activation is allowed.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SceneDefinition {
    // Work done before activation, one step per frame (asset loads, mesh builds).
    std::vector<std::function<void()>> preload;
    // Creates the scene's objects (inside a construction scope).
    std::function<void()> build;
};

class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
    friend class SceneManager;
    std::string scene_;
    size_t nextStep_ = 0;
    float progress_ = 0;
    bool done_ = false;
    bool allowActivation_ = true;
};

class SceneManager {
public:
    static void RegisterScene(std::string name, SceneDefinition definition);
    static bool HasScene(std::string_view name);
    // Loads at once; false (with a logged error) for an unknown scene.
    static bool LoadScene(std::string_view name);
    // Starts a background load; nullptr (with a logged error) for an unknown scene.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static const std::string& ActiveSceneName();
    // Advances a running load; called by the frame loop at the start of each frame.
    static void Tick();
    static void Clear();
};

}  // namespace engine
