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
    // The first physics step at which the travel reaches the distance, plus the one after it
    // that clears the move.
    float t = 0;
    while (s.TravelAt(t) < s.distance_ && t < 30.0f) t += FIXED_STEP;
    s.duration_ = t + FIXED_STEP;
    return s;
}

float SwipeSweep::TravelAt(float t) const {
    if (t <= 0) return 0;
    // The car gains speed, then moves, once per physics step.
    const int steps = static_cast<int>(t / FIXED_STEP);
    const int ramp = acceleration_ > 0
                         ? static_cast<int>(std::ceil(maxSpeed_ / (acceleration_ * FIXED_STEP)))
                         : 0;
    float travel = 0;
    const int rampSteps = std::min(steps, ramp);
    // Speed after step k (1-based) while ramping: min(k a dt, max).
    for (int k = 1; k <= rampSteps; ++k) {
        travel +=
            std::min(static_cast<float>(k) * acceleration_ * FIXED_STEP, maxSpeed_) * FIXED_STEP;
    }
    if (steps > ramp) travel += static_cast<float>(steps - ramp) * maxSpeed_ * FIXED_STEP;
    return travel;
}

engine::Vec4 SwipeSweep::RectAt(float t) const {
    const float d = std::min(TravelAt(t), distance_);
    const engine::Vec3 shift = direction_ * d;
    return {rect_.x + shift.x, rect_.y + shift.z, rect_.z + shift.x, rect_.w + shift.z};
}

bool SwipeSweep::Meets(const PedestrianForecast& pedestrian, float delay) const {
    constexpr float FRAME = 1.0f / 60.0f;
    std::vector<engine::Vec3> places;
    for (float t = 0; t <= duration_ + FRAME; t += FRAME) {
        const engine::Vec4 r = RectAt(t);
        // The pedestrian anywhere it would be a few frames behind the forecast (it stands for a
        // frame or two where it turns) or one frame ahead.
        for (int late = -LATE_FRAMES; late <= 1; ++late) {
            pedestrian.At(std::max(0.0f, delay + t + static_cast<float>(late) * FRAME), places);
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
