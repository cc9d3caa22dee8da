// LevelResult: how the bot's play of one level ended, and the line it prints for it.
#pragma once

#include <string>

struct LevelResult {
    enum class Outcome { Won, Lost, TimedOut, Unplayable };

    int number = 0;         // level number as shown (1-based)
    int databaseIndex = 0;  // index of the level in the level database
    Outcome outcome = Outcome::Won;
    int swipes = 0;         // swipes the bot made (every attempt)
    int fewest = -1;        // the solver's fewest from the level's start; -1 when unknown
    double seconds = 0;     // game seconds from the level's start to its end
    int attempts = 1;       // plays of the level (a lost level is retried once)
    int disagreements = 0;  // swipes whose outcome the model did not predict
    std::string detail;     // why it was lost, timed out or could not be played

    bool Won() const { return outcome == Outcome::Won; }
    static const char* OutcomeName(Outcome outcome);
    // "level 12: won, 9 swipes (fewest 8), 23.4 s" and the detail when there is one.
    std::string Line() const;
};
