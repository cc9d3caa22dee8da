// EnvironmentController: the component of the selected environment skin: it lays its ground
// pieces, borders, parking areas and the four roads out around the level's grid, keeps the end
// point of each road (where departing cars drive to), slides to the next level's layout,
// blends the parking pattern, and pays the level's reward.
//
// Sections: parts (set by the environment template) - layout - pattern - reward - controls.
// The roads run one way round the park, clockwise seen from above: top -> right -> bottom ->
// left-out. Each road's object carries the trigger volume cars enter; its local z runs along
// the road, scaled 150 long, so its end point sits at local z = distance / 150.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MathUtil.h"
#include "engine/render/Material.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
class Level;

class EnvironmentController : public engine::Component {
public:
    // ---- parts -----------------------------------------------------------------------------
    engine::Transform* topEnvironment = nullptr;
    engine::Transform* rightEnvironment = nullptr;
    engine::Transform* bottomEnvironment = nullptr;
    engine::Transform* leftEnvironment = nullptr;
    engine::Transform* leftBorder = nullptr;
    engine::Transform* topBorder = nullptr;
    engine::Transform* rightBorder = nullptr;
    engine::Transform* bottomBorder = nullptr;
    engine::Transform* topRoad = nullptr;
    engine::Transform* rightRoad = nullptr;
    engine::Transform* bottomRoad = nullptr;
    engine::Transform* leftOutRoad = nullptr;
    engine::Transform* leftOutRoadEndPoint = nullptr;
    engine::Transform* bottomRoadEndPoint = nullptr;
    engine::Transform* rightRoadEndPoint = nullptr;
    engine::Transform* topRoadEndPoint = nullptr;
    engine::Transform* bottomParking = nullptr;
    engine::Transform* middleParking = nullptr;
    engine::Transform* topParking = nullptr;
    engine::Transform* topFreeParking = nullptr;
    engine::Transform* bottomFreeParking = nullptr;
    engine::MaterialPtr parkingPatternMaterial;  // this environment's own copy
    float blendDuration = 0.6f;                  // seconds
    // Visible road surfaces (their lengths follow the grid) and the exit barrier, which
    // stands on the left-out road a little above the park.
    engine::Transform* topRoadSurface = nullptr;
    engine::Transform* rightRoadSurface = nullptr;
    engine::Transform* bottomRoadSurface = nullptr;
    engine::Transform* barrierPole = nullptr;

    engine::Collider* coinsGatherTrigger = nullptr;
    std::int32_t winAmountOfCoins = 50;
    bool additionalCoinsAnimation = false;
    std::int32_t collectedAmount = 0;

    static int TILING_ID();
    static int BLEND_ID();
    // World end points of the roads: 0 left-out, 1 bottom, 2 right, 3 top.
    static inline std::array<engine::Vec3, 4> EndPos{};

    static constexpr float ROAD_SCALE = 150.0f;          // road objects' length along local z
    static constexpr float TRANSITION = 0.5f;            // seconds of the between-levels slide
    static constexpr float LEFT_OUT_END_BEYOND = 28.0f;  // past the top of the park, out of view
    static constexpr float BARRIER_BEYOND = 7.0f;

    // ---- layout ----------------------------------------------------------------------------
    // Lays the environment out around the level; clear shows the empty (pattern-free) field.
    void Init(const Level* level, bool clear);
    // Slides everything to the next level's layout over 0.5 s and blends the pattern in.
    void NewLevelTransition(const Level* level);
    // World position where a car leaving on this road ends its segment.
    engine::Vec3 GetFinishPosition(const engine::Transform* road) const;
    // Copies the field (borders, parking areas, pattern) of another environment.
    void InitFieldFromRefference(const EnvironmentController& other);
    // Copies the road layout (top, right and bottom ground pieces and roads) of another one.
    void InitRoadsFromRefference(const EnvironmentController& other);

    // What the layout puts where, for a level of S x T cells (used by Init and the slide).
    struct Layout {
        engine::Vec3 top, right, bottom;                                            // ground pieces
        engine::Vec3 leftBorderPos, rightBorderPos, topBorderPos, bottomBorderPos;  // local
        engine::Vec3 sideBorderScale, topBottomBorderScale;
        engine::Vec3 topRoad, rightRoad, bottomRoad;
        engine::Vec3 bottomParkingPos, middleParkingPos, topParkingPos;
        engine::Vec3 bottomParkingScale, middleParkingScale, topParkingScale;
        float topEndZ, bottomEndZ, rightEndZ;  // end points' local z
        engine::Vec4 tiling;
    };
    Layout LayoutFor(const Level& level) const;
    // Depth of the middle parking area: 0.04 for fewer than 10 rows, else rows - 9.5 + 0.04.
    static float MiddleParkingDepth(int rows);

    // ---- pattern ---------------------------------------------------------------------------
    // Frame task: "_BlendCoef" from initial to final over blendDuration (1 clear, 0 pattern).
    engine::Task BlendTask(float initial, float final);
    float BlendCoef() const;
    engine::Vec4 Tiling() const;

    // ---- reward ----------------------------------------------------------------------------
    void CollectCoins();
    // A rewarded video for five times the coins; without one the plain reward is paid and the
    // game moves on.
    void GetX3Click();

    // ---- controls (targets of the environment's own animation events and buttons) ---------
    void FirstTap();
    void BlendToClear();
    void DisableTop();
    void EnableTop();
    void DisableAll();
    void EnableBottomLeftAndRight();

protected:
    void OnDestroy() override;

private:
    void Apply(const Layout& layout, bool clear);
    void UpdateEndPositions();
    void SetRoadLengths(const Level& level);
    void SetPattern(int id, const engine::Vec4& value);
};
