// ScenesManager: loads a scene in the background, replacing the current one. The load is
// held at 0.9 (loaded, waiting) until someone sets the status to Activate; it then activates
// on the next frame. The status keeps its last value after the load (it never becomes Done).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FrameTask.h"
#include "kit/core/Singleton.h"
#include "kit/startup/SceneLoadStatus.h"

namespace engine {
class AsyncOperation;
}

namespace Vantor {

class ScenesManager : public Singleton<ScenesManager> {
public:
    // Starts the frame task LoadSceneAsync(name) on the instance.
    static void LoadScene(std::string_view name);

    static float LoadingProgress() { return loadingProgress; }
    static void SetLoadingProgress(float progress) { loadingProgress = progress; }
    static Vantor::SceneLoadStatus GetSceneLoadStatus() { return sceneLoadStatus; }
    static void SetSceneLoadStatus(Vantor::SceneLoadStatus status) { sceneLoadStatus = status; }
    // The running load, or nullptr.
    static engine::AsyncOperation* Operation() { return operation.get(); }

    // Back to the start state (tests, a new run).
    static void Reset();

private:
    engine::Task LoadSceneAsync(std::string name);

    static inline float loadingProgress = 0;
    static inline Vantor::SceneLoadStatus sceneLoadStatus = Vantor::SceneLoadStatus::Done;
    static inline std::shared_ptr<engine::AsyncOperation> operation;
};

}  // namespace Vantor
