#include "game/flow/StartLevelOverride.h"

#include "engine/core/Scene.h"
#include "game/flow/GameScene.h"

void StartLevelOverride::Awake() {
    GameScene::StartAtLevel(levelNumber);
    engine::Destroy(GetGameObject());  // its one job is done
}
