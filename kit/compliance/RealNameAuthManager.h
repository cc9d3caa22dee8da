// RealNameAuthManager: real-name verification and the play-time limits for minors. It checks
// a name and an identity-card number locally, sends them to the verification service, stores
// the verified identity (kit preferences), derives age and adult status from the number, and
// decides from the holiday calendar whether a minor may play now; its component checks that
// once a minute of unpaused play. The panes it opens are RealNameAuthCanvas's. Everything is
// gated by the remote switch "real_name_certification_switch". The name, the number and the
// service key never reach a log line.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/FrameTask.h"
#include "kit/compliance/CivilDate.h"
#include "kit/compliance/RealNameAuthPaneId.h"
#include "kit/core/Singleton.h"

namespace Vantor {

class RealNameAuthCanvas;
struct PlayTimeCalendar;

class RealNameAuthManager : public Singleton<RealNameAuthManager> {
public:
    static constexpr std::string_view SWITCH = "real_name_certification_switch";
    static constexpr float CHECK_INTERVAL = 60.0f;

    // Stored values ("settings_" + key).
    static bool IsRealNameAuthed();
    static void SetIsRealNameAuthed(bool value);
    static std::string RealNameAuthRealName();
    static void SetRealNameAuthRealName(std::string_view value);
    static std::string RealNameAuthIDCard();
    static void SetRealNameAuthIDCard(std::string_view value);
    static std::string RealNameAuthPlayerId();
    static void SetRealNameAuthPlayerId(std::string_view value);
    static std::int32_t RealNameAuthAge();
    static void SetRealNameAuthAge(std::int32_t value);
    static bool RealNameAuthIsAdult();
    static void SetRealNameAuthIsAdult(bool value);
    // The anonymous installation id: 32 lower-case hex digits, made and stored on first use so
    // it stays the same across launches.
    static std::string RealNameAuthAIKey();
    // First character, then one "*" per further character; empty when no name is stored.
    static std::string RealNameAuthHidedName();
    // First 4 and last 4 characters around "*"s; empty when no number is stored.
    static std::string RealNameAuthHidedIDCard();

    // Entry gate: a verified player is checked against the play time, others see Register.
    // Whether the canvas exists and is up.
    static bool ShowRealNameAuthCanvas();
    // The information pane (the settings page's play-time rules action).
    static void ShowRealNameAuthInfo();
    // The age-rating notice (the splash's notice button).
    static void ShowCADPACanvas();
    // Nothing while the remote switch is off; otherwise the canvas (made on first use) shows pane.
    static void OpenPane(RealNameAuthPaneId pane);
    // Opens TimeLimit and answers true when a minor's play time is over now.
    static bool CheckTimeLimit();
    static bool IsPlayTimeExhausted();

    static bool IsRealNameValid(std::string_view name);
    static bool IsIDValid(std::string_view id);
    static bool CheckIDCard18(std::string_view id);
    static bool CheckIDCard15(std::string_view id);
    // Age in whole years today from the stored number; 0 (logged) when it has no birth date.
    static std::int32_t GetAgeFromIDCard();
    static bool IsHoliday(std::chrono::year_month_day date);
    static bool IsWorkingWeekend(std::chrono::year_month_day date);
    static bool IsWeekend(std::chrono::year_month_day date);
    static bool IsHolidayOrWeekend();

    // Starts a verification: the waiting tip shows, the request runs as a frame task of the
    // manager, and its answer opens RegisterSucc or RegisterFail.
    static void RealNameCertifyRequest(std::string_view name, std::string_view id);

    // The texts of the request in flight.
    static const std::string& InputRealName() { return inputRealName; }
    static const std::string& InputIDCard() { return inputIDCard; }
    // The canvas, once made.
    static RealNameAuthCanvas* Canvas();

    // The local date and time the rules read (tests and tools set another clock; empty: the
    // system's).
    static void SetClock(std::function<LocalDateTime()> clock);
    static LocalDateTime Now();
    // Drops the cached calendar and settings and the canvas reference (tests, content reload).
    static void ResetForTests();

    float checkTimeInterval = CHECK_INTERVAL;

protected:
    void Update() override;

private:
    static const PlayTimeCalendar& Calendar();
    static engine::Task Certify(std::string name, std::string id);
    static void OnCertifyResponse(bool hasObject, const std::string& json, int code,
                                  const std::string& playerId);
    // The text with the secrets of the request in flight cut out.
    static std::string Redacted(std::string text);

    static inline std::string inputRealName;
    static inline std::string inputIDCard;
    static inline std::string sentKey;
    static inline std::string sentHost;
};

}  // namespace Vantor
