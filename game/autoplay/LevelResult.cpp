/*
 * Builds the one line of text the bot prints for a level, adding attempts, disagreements and
 * detail only when there is something to tell.
 */
#include "game/autoplay/LevelResult.h"

#include <fmt/format.h>

const char* LevelResult::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Won:
            return "won";
        case Outcome::Lost:
            return "lost";
        case Outcome::TimedOut:
            return "timed out";
        case Outcome::Unplayable:
            return "unplayable";
    }
    return "?";
}

std::string LevelResult::Line() const {
    std::string fewestText = fewest >= 0 ? fmt::format("{}", fewest) : std::string("unknown");
    std::string line = fmt::format("level {}: {}, {} swipes (fewest {}), {:.1f} s", number,
                                   OutcomeName(outcome), swipes, fewestText, seconds);
    // A level won on its second play after 23.4 seconds, with no disagreement, ends in "23.4 s, 2
    // attempts".
    if (attempts > 1) line += fmt::format(", {} attempts", attempts);
    if (disagreements > 0) line += fmt::format(", {} disagreements", disagreements);
    if (!detail.empty()) line += " - " + detail;
    return line;
}
