// LiveBoard: the running level read back from the scene as the solver's board. Each car's cell
// comes from where its object stands (not from the level record), obstacles and gates from the
// spawner's live list; the board remembers which live car each board car is.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "tools/levels/Board.h"

class Level;
class MovableController;

class LiveBoard {
public:
    struct Car {
        engine::Ref<MovableController> controller;
        int id = -1;  // index of its record in the level's movableObjects
    };

    // The level as it stands now. Nullopt, with the reason in `why`, when it cannot be read as a
    // board: no level, a car off the grid or not at rest, pieces that overlap.
    static std::optional<LiveBoard> Read(std::string& why);
    // The same into a board kept by the caller: its lists keep their room from read to read,
    // so a watch that reads after every swipe does not allocate once they are big enough.
    // False, with the reason in `why`, where Read gives nullopt.
    static bool ReadInto(LiveBoard& live, std::string& why);
    // Room in this board, and in the lists every read shares, for the largest level a board
    // holds, so that reads in play do not allocate (a watch that reads after every swipe).
    void Reserve();

    const levels::Board& Board() const { return board_; }
    // Every car at the cell it stands on (the board is built from the live cells).
    levels::BoardState State() const { return board_.Start(); }
    const std::vector<Car>& Cars() const { return cars_; }
    // Lets go of the cars' handles (the list keeps its room).
    void ForgetCars() { cars_.clear(); }
    const Level* GetLevel() const { return level_; }
    // Board index of the car with this id, or -1 when it is not on the board.
    int IndexOf(int carId) const;
    // The cell (anchor) a car stands on, by board index.
    glm::ivec2 Anchor(int boardCar) const;

    // Index of a car's record in the level's movableObjects (-1 when none matches).
    static int CarId(const Level& level, const MovableController& car);

private:
    levels::Board board_;
    std::vector<Car> cars_;
    const Level* level_ = nullptr;
};
