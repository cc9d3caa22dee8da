#include "game/autoplay/SwipeSweep.h"

#include <algorithm>
#include <cmath>

#include "game/autoplay/PedestrianForecast.h"

SwipeSweep SwipeSweep::Of(const levels::Board& board, const levels::BoardState& state,
                          const levels::Move& move, float acceleration, float maxSpeed) {
    const levels::BoardCar& car = board.Cars()[static_cast<size_t>(move.car)];
    const levels::CellRect cells = board.CarCells(state, move.car);
    const levels::Board::Slide slide = board.SlideCar(state, move.car, move.direction, move.gate);
    const float height = static_cast<float>(board.Height());

    SwipeSweep s;
    s.acceleration_ = acceleration;
    s.maxSpeed_ = maxSpeed;
    s.direction_ = board.WorldDirection(move.car, move.direction);
    // Rows grow downwards, world z upwards.
    s.rect_ = {static_cast<float>(cells.x0), height - static_cast<float>(cells.y1),
               static_cast<float>(cells.x1), height - static_cast<float>(cells.y0)};
    s.exits_ = slide.kind == levels::Board::SlideKind::Exit;
    if (s.exits_) {
        // Until its tail is past the edge and the straight run beyond it.
        const bool alongX = s.direction_.x != 0;
        const float edge = alongX ? static_cast<float>(board.Width()) : height;
        const float lead = (alongX ? s.direction_.x : s.direction_.z) > 0
                               ? edge - (alongX ? s.rect_.z : s.rect_.w)
                               : (alongX ? s.rect_.x : s.rect_.y);
        s.distance_ = lead + static_cast<float>(car.length) + EXIT_RUN;
    } else if (slide.kind == levels::Board::SlideKind::Stop) {
        s.distance_ = static_cast<float>(std::abs(slide.to - state.Get(move.car))) + CONTACT_GAP;
    }
    return s;
}

std::vector<int> SwipeSweep::Schedule(int frames, double behind, float frameTime) {
    // The frame loop's own rule: the fixed clock catches up in whole steps each frame.
    std::vector<int> out(static_cast<size_t>(std::max(frames, 0)), 0);
    double accumulator = behind;
    for (int& n : out) {
        accumulator += frameTime;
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
        speed = std::min(speed + acceleration_ * FIXED_STEP, maxSpeed_);
        travel += speed * FIXED_STEP;
    }
    return travel;
}

std::vector<SwipeSweep::Pose> SwipeSweep::Drive(const std::vector<int>& steps,
                                                int startFrame) const {
    std::vector<Pose> poses;
    float speed = 0, travel = 0;
    bool done = false;
    for (size_t f = static_cast<size_t>(std::max(startFrame - 1, 0)); f < steps.size(); ++f) {
        for (int k = 0; k < steps[f]; ++k) {
            speed = std::min(speed + acceleration_ * FIXED_STEP, maxSpeed_);
            travel += speed * FIXED_STEP;
            const float d = std::min(travel, distance_);
            const engine::Vec3 shift = direction_ * d;
            poses.push_back(
                {static_cast<int>(f) + 1,
                 {rect_.x + shift.x, rect_.y + shift.z, rect_.z + shift.x, rect_.w + shift.z}});
            // One more step after the one that reaches the end: the move is cleared then.
            if (done) return poses;
            done = travel >= distance_;
        }
    }
    return poses;
}

int SwipeSweep::FramesBusy(const std::vector<int>& steps, int startFrame) const {
    const std::vector<Pose> poses = Drive(steps, startFrame);
    return poses.empty() ? startFrame : poses.back().frame;
}

bool SwipeSweep::Meets(const PedestrianForecast& pedestrian, const std::vector<int>& steps,
                       int startFrame) const {
    std::vector<engine::Vec3> places;
    for (const Pose& pose : Drive(steps, startFrame)) {
        const engine::Vec4& r = pose.rect;
        // Contacts of a step see the pedestrian where the frame before left it.
        for (int late = -EARLY_FRAMES; late <= LATE_FRAMES; ++late) {
            const int frame = std::max(pose.frame - 1 - late, 0);
            pedestrian.At(static_cast<float>(frame) * FRAME, places);
            for (const engine::Vec3& p : places) {
                // Two boxes meet when they overlap on both axes.
                if (p.x > r.x - PEDESTRIAN_REACH && p.x < r.z + PEDESTRIAN_REACH &&
                    p.z > r.y - PEDESTRIAN_REACH && p.z < r.w + PEDESTRIAN_REACH) {
                    return true;
                }
            }
        }
    }
    return false;
}
