/*
 * Works out the ground a car covers after a swipe, pose by pose, and whether a forecast pedestrian
 * comes within reach of it. Of reads the start, direction and distance from the board, and
 * Schedule spreads the fixed physics steps over the frames. Drive replays the acceleration along
 * that schedule and hands a leaving car to Turn for its curve. FramesBusy and Meets both work from
 * Drive's poses, so they need the same schedule, start frame and frame time to agree with each
 * other.
 */
#include "game/autoplay/SwipeSweep.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <numbers>

#include "game/autoplay/PedestrianForecast.h"

namespace {

constexpr float DEG = std::numbers::pi_v<float> / 180.0f;

// Forward axis on the ground of a yaw in radians: (sin, cos).
engine::Vec2 Heading(float radians) {
    return {std::sin(radians), std::cos(radians)};
}

}  // namespace

// Gives min x, min z, max x, max z. Swapping the half sizes fits only a car facing along an axis,
// which is why Meets tests turning poses on the car's own axes instead.
engine::Vec4 SwipeSweep::Pose::Rect() const {
    const engine::Vec2 half = std::abs(forward.x) > 0.5f ? engine::Vec2(halfLength, halfWidth)
                                                         : engine::Vec2(halfWidth, halfLength);
    return {centre.x - half.x, centre.y - half.y, centre.x + half.x, centre.y + half.y};
}

SwipeSweep SwipeSweep::Of(const levels::Board& board, const levels::BoardState& state,
                          const levels::Move& move, float acceleration, float maxSpeed) {
    const levels::BoardCar& car = board.Cars()[static_cast<size_t>(move.car)];
    const CellRect cells = board.CarCells(state, move.car);
    const levels::Board::Slide slide = board.SlideCar(state, move.car, move.direction, move.gate);
    const float height = static_cast<float>(board.Height());

    SwipeSweep s;
    s.acceleration_ = acceleration;
    s.maxSpeed_ = maxSpeed;
    const glm::vec3 d = board.WorldDirection(move.car, move.direction);
    s.direction_ = {d.x, d.z};
    // direction_ is the way of travel and forward_ the way the nose points; multiplying by the
    // move's sign makes them opposite for a reversing car.
    s.forward_ = s.direction_ * static_cast<float>(move.direction);
    s.backwards_ = move.direction < 0;
    // Rows grow downwards, world z upwards.
    const float x0 = static_cast<float>(cells.x0), x1 = static_cast<float>(cells.x1);
    // With height 10, row bounds 2 and 4 become z 8 and 6, so the centre lies at 7.
    const float z0 = height - static_cast<float>(cells.y1),
                z1 = height - static_cast<float>(cells.y0);
    s.centre_ = {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f};
    s.halfLength_ = static_cast<float>(car.length) * 0.5f;
    s.halfWidth_ = static_cast<float>(car.lanes) * 0.5f;
    s.exits_ = slide.kind == levels::Board::SlideKind::Exit;
    if (s.exits_) {
        // The centre drives to the edge (a reversing car further) and turns there.
        const bool alongX = d.x != 0;
        const float edge = alongX ? static_cast<float>(board.Width()) : height;
        const float centre = alongX ? s.centre_.x : s.centre_.y;
        // The low edge is at 0, so the centre's own coordinate is the way there: on a board 8
        // wide, a centre at 3 has 5 to go right and 3 to go left.
        const float toEdge = (alongX ? d.x : d.z) > 0 ? edge - centre : centre;
        s.distance_ = toEdge + (s.backwards_ ? REVERSE_EXTRA : 0.0f);
    } else if (slide.kind == levels::Board::SlideKind::Stop) {
        s.distance_ = static_cast<float>(std::abs(slide.to - state.Get(move.car))) + CONTACT_GAP;
    }
    return s;
}

// With frames one and a half steps long and nothing behind, the counts run 1, 2, 1, 2.
std::vector<int> SwipeSweep::Schedule(int frames, double behind, float frameTime) {
    // The frame loop's own rule: the fixed clock catches up in whole steps each frame.
    std::vector<int> out(static_cast<size_t>(std::max(frames, 0)), 0);
    double accumulator = behind;
    for (int& n : out) {
        accumulator += frameTime;
        // The tolerance keeps a sum that rounding left just short of a whole step from pushing
        // that step into the next frame.
        while (accumulator >= FIXED_STEP - 1e-7) {
            accumulator -= FIXED_STEP;
            ++n;
        }
    }
    return out;
}

float SwipeSweep::TravelAfter(int steps) const {
    float speed = 0, travel = 0;
    for (int k = 0; k < steps; ++k) {
        // Speed rises before the car moves, in the same order as in Drive, so the first step
        // already covers ground; the two loops must stay alike.
        speed = std::min(speed + acceleration_ * FIXED_STEP, maxSpeed_);
        travel += speed * FIXED_STEP;
    }
    return travel;
}

void SwipeSweep::Turn(std::vector<Pose>& poses, Pose pose, float speed, int frame,
                      float frameTime) const {
    // The car's own turning tasks, frame by frame (the yaw read as the car's Euler angle).
    pose.turning = true;
    // Yaw is measured from +z towards +x, matching Heading, so x goes first into atan2.
    const float theta = std::atan2(pose.forward.x, pose.forward.y);
    const engine::Vec2 start = pose.centre;
    auto place = [&](engine::Vec2 centre, float yaw) {
        pose.centre = centre;
        pose.forward = Heading(yaw);
        pose.frame = frame;
        poses.push_back(pose);
    };
    if (!backwards_) {
        // The floor keeps a car that is barely moving from dividing by zero in the duration.
        const float v = std::max(speed, 0.01f);
        const float duration = 3.926991f / v;
        // The centre lies to the car's right. A car facing +z ends one radius further along both x
        // and z, facing +x.
        const engine::Vec2 c =
            start + TURN_RADIUS * engine::Vec2(std::cos(theta), -std::sin(theta));
        // Running up to one frame past the duration with t capped puts the last pose at the
        // curve's end: 0.05 s at 0.02 s a frame gives 0.02, 0.04 and 0.05.
        for (float t = frameTime; t < duration + frameTime; t += frameTime, ++frame) {
            const float alpha = theta + (std::min(t, duration) / duration) * 90.0f * DEG;
            place(c + TURN_RADIUS * engine::Vec2(std::cos(alpha + std::numbers::pi_v<float>),
                                                 std::sin(alpha)),
                  alpha);
        }
        return;
    }
    constexpr float A = REVERSE_TURN_ACCELERATION;
    const float v0 = std::max(speed, 0.01f);
    const float duration = v0 / A;
    const float arc = 0.5f * A * duration * duration;
    // This radius makes arc / r equal pi / 4, so the car backs through 45 degrees while it brakes
    // to a stop.
    const float r = arc * 4.0f / std::numbers::pi_v<float>;
    const engine::Vec2 c1 = start + r * engine::Vec2(std::cos(theta), -std::sin(theta));
    const auto first = [&](float phi) {
        return c1 + r * engine::Vec2(std::cos(phi + std::numbers::pi_v<float>), std::sin(phi));
    };
    for (float t = frameTime; t < duration + frameTime; t += frameTime, ++frame) {
        const float u = std::min(t, duration);
        const float phi = theta - (v0 * u - 0.5f * A * u * u) / r;
        place(first(phi), phi);
    }
    const float phi1 = theta - arc / r;
    // The second circle touches the first where the car stopped. From there it speeds up forwards
    // through another 45 degrees, the yaw still falling, for a quarter turn in all.
    const engine::Vec2 c2 = first(phi1) + r * engine::Vec2(-std::cos(phi1), std::sin(phi1));
    for (float t = frameTime; t < duration + frameTime; t += frameTime, ++frame) {
        const float u = std::min(t, duration);
        const float psi = phi1 - 0.5f * A * u * u / r;
        place(c2 + r * engine::Vec2(std::cos(psi), std::sin(psi + std::numbers::pi_v<float>)), psi);
    }
}

// Adds a pose per physics step on the straight, so several can share a frame number; frames count
// from 1, with steps[0] as frame 1. The straight part stops when the schedule runs out, so the
// schedule has to be long enough for the whole drive.
std::vector<SwipeSweep::Pose> SwipeSweep::Drive(const std::vector<int>& steps, int startFrame,
                                                float frameTime) const {
    std::vector<Pose> poses;
    Pose pose;
    pose.forward = forward_;
    pose.halfLength = halfLength_;
    pose.halfWidth = halfWidth_;
    float speed = 0, travel = 0;
    bool done = false;
    for (size_t f = static_cast<size_t>(std::max(startFrame - 1, 0)); f < steps.size(); ++f) {
        for (int k = 0; k < steps[f]; ++k) {
            speed = std::min(speed + acceleration_ * FIXED_STEP, maxSpeed_);
            travel += speed * FIXED_STEP;
            // In the step after its contact the car still counts as moving while its bounce
            // already carries it a little past the cell it snapped to.
            float d = std::min(travel, distance_);
            // A stop three cells away has distance_ 3 + CONTACT_GAP; this last pose stands at 3 +
            // BOUNCE.
            if (done && !exits_) d = distance_ - CONTACT_GAP + BOUNCE;
            pose.centre = centre_ + direction_ * d;
            pose.frame = static_cast<int>(f) + 1;
            poses.push_back(pose);
            if (done) return poses;  // the move is cleared one step after it ends
            done = travel >= distance_;
            if (done && exits_) {
                // At the edge: the turn onto the road, after which the car is off the park.
                Turn(poses, pose, speed, pose.frame + 1, frameTime);
                return poses;
            }
        }
    }
    return poses;
}

int SwipeSweep::FramesBusy(const std::vector<int>& steps, int startFrame, float frameTime) const {
    const std::vector<Pose> poses = Drive(steps, startFrame, frameTime);
    // Poses are added in frame order, so the last holds the latest frame. With no step to drive,
    // the start frame itself is the answer.
    return poses.empty() ? startFrame : poses.back().frame;
}

bool SwipeSweep::Meets(const PedestrianForecast& pedestrian, const std::vector<int>& steps,
                       int startFrame, float frameTime) const {
    std::vector<engine::Vec3> places;
    for (const Pose& pose : Drive(steps, startFrame, frameTime)) {
        const engine::Vec4 r = pose.Rect();
        const engine::Vec2 side(pose.forward.y, -pose.forward.x);
        // Contacts of a step see the pedestrian where the frame before left it.
        for (int late = -EARLY_FRAMES; late <= LATE_FRAMES; ++late) {
            // A positive late looks at where the pedestrian was earlier, a negative one at where
            // it will be: for pose frame 5, late 1 asks for frame 3. The floor at 0 keeps the
            // forecast from being asked about the past.
            const int frame = std::max(pose.frame - 1 - late, 0);
            pedestrian.At(static_cast<float>(frame) * frameTime, places);
            for (const engine::Vec3& p : places) {
                if (!pose.turning) {
                    // Two boxes meet when they overlap on both axes.
                    if (p.x > r.x - PEDESTRIAN_REACH && p.x < r.z + PEDESTRIAN_REACH &&
                        p.z > r.y - PEDESTRIAN_REACH && p.z < r.w + PEDESTRIAN_REACH) {
                        return true;
                    }
                    continue;
                }
                // The offset is measured along the car's nose and its side, so the box turns with
                // the car through the curve.
                const engine::Vec2 rel = engine::Vec2(p.x, p.z) - pose.centre;
                if (std::abs(glm::dot(rel, pose.forward)) < pose.halfLength + TURNING_REACH &&
                    std::abs(glm::dot(rel, side)) < pose.halfWidth + TURNING_REACH) {
                    return true;
                }
            }
        }
    }
    return false;
}
