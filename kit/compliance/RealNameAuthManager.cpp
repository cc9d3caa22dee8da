/*
 * Decides whether the player may play now and carries out the real-name verification. The result
 * is kept in the settings store, and the age and adult flag derived from it feed the time rule,
 * which Update repeats at intervals for verified players. A submitted name and number are copied,
 * sent by the Certify coroutine and finished in OnCertifyResponse, which stores them on success
 * and opens the matching pane. Panes are opened through OpenPane, which creates the canvas on
 * first need and does nothing while the feature switch is off.
 */
#include "kit/compliance/RealNameAuthManager.h"

#include <random>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/AppManager.h"
#include "kit/compliance/CADPACanvas.h"
#include "kit/compliance/IDCardNumber.h"
#include "kit/compliance/PlayTimeCalendar.h"
#include "kit/compliance/RealNameAuthCanvas.h"
#include "kit/compliance/RealNameAuthConfig.h"
#include "kit/compliance/RealNameCertifyRequest.h"
#include "kit/core/GameSettingsPrefs.h"
#include "kit/core/ResourcesManager.h"

namespace Vantor {

// The class of the same name; inside the manager its static operation hides the name.
using CertifyCall = ::Vantor::RealNameCertifyRequest;

namespace {

// These keys name values saved between launches. Renaming one makes the saved value read as its
// default; for this key the player would have to register again.
constexpr std::string_view KEY_AUTHED = "IsRealNameAuthed";
constexpr std::string_view KEY_NAME = "RealNameAuthRealName";
constexpr std::string_view KEY_ID = "RealNameAuthIDCard";
constexpr std::string_view KEY_PLAYER = "RealNameAuthPlayerId";
constexpr std::string_view KEY_AGE = "RealNameAuthAge";
constexpr std::string_view KEY_ADULT = "RealNameAuthIsAdult";
constexpr std::string_view KEY_AI = "RealNameAuthAIKey";

// An empty function means the real time from CivilDate; SetClock fills it.
std::function<LocalDateTime()>& Clock() {
    static std::function<LocalDateTime()> clock;
    return clock;
}

// Loaded once by Calendar and then kept, so a changed asset is not seen until the cache is reset.
std::unique_ptr<PlayTimeCalendar>& CachedCalendar() {
    static std::unique_ptr<PlayTimeCalendar> calendar;
    return calendar;
}

engine::Ref<RealNameAuthCanvas>& CanvasRef() {
    static engine::Ref<RealNameAuthCanvas> canvas;
    return canvas;
}

// A random GUID as 32 lower-case hex digits.
std::string NewGuid() {
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (int i = 0; i < 4; ++i) {  // 128 bits
        std::uint32_t word = device();
        // Each pass writes the lowest byte of the word, high half first, so a byte 0xA7 adds "a7".
        // Four words of four bytes give the 32 digits.
        for (int k = 0; k < 4; ++k) {
            out += HEX[(word >> 4) & 0xF];
            out += HEX[word & 0xF];
            word >>= 8;
        }
    }
    // Version 4, variant 1, as any random GUID.
    out[12] = '4';
    // Maps the random digit to one of 8, 9, a or b: 'e' is 14, 14 % 4 is 2, and HEX[10] is 'a'.
    out[16] = HEX[8 + (out[16] - (out[16] >= 'a' ? 'a' - 10 : '0')) % 4];
    return out;
}

// Code points of a UTF-8 text.
std::vector<std::string> Characters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const auto b = static_cast<unsigned char>(text[i]);
        // The first byte tells the length of the sequence: 0xE5 starts one of three bytes. A stray
        // continuation byte falls through and counts as a character of its own.
        if (b >= 0xF0)
            n = 4;
        else if (b >= 0xE0)
            n = 3;
        else if (b >= 0xC0)
            n = 2;
        // A sequence cut off at the end of the text is shortened to the bytes that are there.
        n = std::min(n, text.size() - i);
        out.emplace_back(text.substr(i, n));
        i += n;
    }
    return out;
}

void ReplaceAll(std::string& text, const std::string& secret) {
    // An empty secret would match at every position and the loop below would never end.
    if (secret.empty()) return;
    // The search goes on behind the three asterisks just written, so the replacement itself is not
    // searched again.
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3)) {
        text.replace(at, secret.size(), "***");
    }
}

}  // namespace

bool RealNameAuthManager::IsRealNameAuthed() {
    return GameSettingsPrefs::GetBool(KEY_AUTHED, false);
}
void RealNameAuthManager::SetIsRealNameAuthed(bool value) {
    GameSettingsPrefs::SetBool(KEY_AUTHED, value);
}
std::string RealNameAuthManager::RealNameAuthRealName() {
    return GameSettingsPrefs::GetString(KEY_NAME, "");
}
void RealNameAuthManager::SetRealNameAuthRealName(std::string_view value) {
    GameSettingsPrefs::SetString(KEY_NAME, value);
}
std::string RealNameAuthManager::RealNameAuthIDCard() {
    return GameSettingsPrefs::GetString(KEY_ID, "");
}
void RealNameAuthManager::SetRealNameAuthIDCard(std::string_view value) {
    GameSettingsPrefs::SetString(KEY_ID, value);
}
std::string RealNameAuthManager::RealNameAuthPlayerId() {
    return GameSettingsPrefs::GetString(KEY_PLAYER, "");
}
void RealNameAuthManager::SetRealNameAuthPlayerId(std::string_view value) {
    GameSettingsPrefs::SetString(KEY_PLAYER, value);
}
std::int32_t RealNameAuthManager::RealNameAuthAge() {
    return GameSettingsPrefs::GetInt(KEY_AGE, 0);
}
void RealNameAuthManager::SetRealNameAuthAge(std::int32_t value) {
    GameSettingsPrefs::SetInt(KEY_AGE, value);
}
// False when nothing is stored, so an unverified player falls under the minors' time rule.
bool RealNameAuthManager::RealNameAuthIsAdult() {
    return GameSettingsPrefs::GetBool(KEY_ADULT, false);
}
void RealNameAuthManager::SetRealNameAuthIsAdult(bool value) {
    GameSettingsPrefs::SetBool(KEY_ADULT, value);
}

std::string RealNameAuthManager::RealNameAuthAIKey() {
    std::string key = GameSettingsPrefs::GetString(KEY_AI, "");
    if (key.empty()) {
        // Kept from the first use on, so the service sees one installation across launches.
        key = NewGuid();
        GameSettingsPrefs::SetString(KEY_AI, key);
    }
    return key;
}

std::string RealNameAuthManager::RealNameAuthHidedName() {
    // Split into code points because cutting UTF-8 by bytes could break a character. A name of
    // three characters keeps the first and ends in two asterisks.
    const std::vector<std::string> chars = Characters(RealNameAuthRealName());
    if (chars.empty()) return {};
    return chars.front() + std::string(chars.size() - 1, '*');
}

std::string RealNameAuthManager::RealNameAuthHidedIDCard() {
    const std::string id = RealNameAuthIDCard();
    if (id.empty()) return {};
    // Up to eight characters are masked completely; the first and last four would otherwise show
    // the whole text, and size() - 8 would wrap around below eight. An 18-character number shows
    // 4, hides 10 and shows 4.
    if (id.size() <= 8) return std::string(id.size(), '*');
    return id.substr(0, 4) + std::string(id.size() - 8, '*') + id.substr(id.size() - 4);
}

// Opens the register pane for an unverified player, and the time-limit pane for a verified one
// whose time is up. The result says whether the canvas is up afterwards; a verified adult with no
// canvas open gets false.
bool RealNameAuthManager::ShowRealNameAuthCanvas() {
    if (IsRealNameAuthed()) {
        CheckTimeLimit();
    } else {
        OpenPane(RealNameAuthPaneId::Register);
    }
    RealNameAuthCanvas* canvas = Canvas();
    return canvas != nullptr && canvas->GetGameObject()->ActiveSelf();
}

void RealNameAuthManager::ShowRealNameAuthInfo() {
    OpenPane(RealNameAuthPaneId::Info);
}

void RealNameAuthManager::ShowCADPACanvas() {
    CADPACanvas* notice = CADPACanvas::Create();
    if (notice == nullptr) return;  // the missing template is logged
    const auto config = ResourcesManager::GetAsset<AppConfig>();
    notice->OnOpen(config ? config->CADPADesc : AppConfig::DefaultCADPADesc());
}

void RealNameAuthManager::OpenPane(RealNameAuthPaneId pane) {
    // Tested here, in the one place that opens panes, so turning the switch off keeps all of them
    // away.
    if (!AppManager::GetBool(SWITCH)) return;
    RealNameAuthCanvas* canvas = Canvas();
    if (canvas == nullptr) {
        canvas = RealNameAuthCanvas::Create();
        if (canvas == nullptr) return;  // the missing template is logged
        // Remembered so that later calls reuse this canvas, along with the input and button states
        // it holds.
        CanvasRef() = canvas;
    }
    canvas->SwitchPane(pane);
}

// True means that the time is up, and the time-limit pane has then been requested already; callers
// need not open it themselves.
bool RealNameAuthManager::CheckTimeLimit() {
    engine::Log::Info("RealNameAuthManager CheckTimeLimit");
    if (!IsPlayTimeExhausted()) return false;
    OpenPane(RealNameAuthPaneId::TimeLimit);
    return true;
}

// Adults are never limited. Others may play on a holiday or free weekend day while the hour is 20,
// so 20:00 to 20:59 is allowed, and 19:59 and 21:00 are not.
bool RealNameAuthManager::IsPlayTimeExhausted() {
    if (RealNameAuthIsAdult()) return false;
    if (!IsHolidayOrWeekend()) return true;
    return Now().hour != 20;
}

bool RealNameAuthManager::IsRealNameValid(std::string_view name) {
    for (const std::string& c : Characters(name)) {
        // ASCII white space, no-break space and the ideographic space do not make a name.
        const bool blank = c == " " || c == "\t" || c == "\n" || c == "\r" || c == "\v" ||
                           c == "\f" || c == "\xC2\xA0" || c == "\xE3\x80\x80";
        // One character that is not blank is enough; an empty name never gets here and is invalid.
        if (!blank) return true;
    }
    return false;
}

bool RealNameAuthManager::IsIDValid(std::string_view id) {
    return IDCardNumber::IsIDValid(id);
}
bool RealNameAuthManager::CheckIDCard18(std::string_view id) {
    return IDCardNumber::CheckIDCard18(id);
}
bool RealNameAuthManager::CheckIDCard15(std::string_view id) {
    return IDCardNumber::CheckIDCard15(id);
}

std::int32_t RealNameAuthManager::GetAgeFromIDCard() {
    // Works on the stored number, not on the one being verified, so the number has to be saved
    // before this is called.
    const auto birth = IDCardNumber::BirthDate(RealNameAuthIDCard());
    if (!birth) {
        engine::Log::Error("GetAgeFromIDCard : 生日验证错误");
        return 0;
    }
    // A birth date after today is no age at all.
    return std::max(0, CivilDate::AgeOn(*birth, Now().date));
}

bool RealNameAuthManager::IsHoliday(std::chrono::year_month_day date) {
    return Calendar().IsHoliday(date);
}
bool RealNameAuthManager::IsWorkingWeekend(std::chrono::year_month_day date) {
    return Calendar().IsWorkingWeekend(date);
}
bool RealNameAuthManager::IsWeekend(std::chrono::year_month_day date) {
    return PlayTimeCalendar::IsWeekend(date);
}
bool RealNameAuthManager::IsHolidayOrWeekend() {
    return Calendar().IsHolidayOrWeekend(Now().date);
}

const PlayTimeCalendar& RealNameAuthManager::Calendar() {
    auto& calendar = CachedCalendar();
    if (!calendar) {
        calendar = ResourcesManager::GetAsset<PlayTimeCalendar>();
        if (!calendar) {
            // Logged by the lookup; the weekday rule still holds.
            calendar = std::make_unique<PlayTimeCalendar>();
        }
    }
    return *calendar;
}

void RealNameAuthManager::RealNameCertifyRequest(std::string_view name, std::string_view id) {
    // Copied because the answer arrives frames later, when the caller's text may have changed.
    // OnCertifyResponse stores these copies, and Redacted removes them from log lines.
    inputRealName = std::string(name);
    inputIDCard = std::string(id);
    // Shown before the manager is looked up; the failure path below closes it again through
    // OnCertifyResponse.
    if (RealNameAuthCanvas* canvas = Canvas()) canvas->ShowWaitingTip();
    RealNameAuthManager* manager = Instance();
    if (manager == nullptr) {
        engine::Log::Error("RealNameAuthManager RealNameCertify error : the manager is shut down");
        OnCertifyResponse(false, {}, 0, {});
        return;
    }
    manager->StartFrameTask(Certify(inputRealName, inputIDCard));
}

// Takes its strings by value so that the coroutine owns them while it is suspended; views could
// outlive their text. It gathers the settings, waits for the request and hands the outcome to
// OnCertifyResponse.
engine::Task RealNameAuthManager::Certify(std::string name, std::string id) {
    const auto app = ResourcesManager::GetAsset<AppConfig>();
    auto settings = ResourcesManager::GetAsset<RealNameAuthConfig>();
    // A missing config becomes one with an empty host, so this case takes the same path through
    // Send and the error handling as any other.
    if (!settings) settings = std::make_unique<RealNameAuthConfig>();
    RealNameCertifyInfo info;
    info.appKey = app ? app->KelvaneWebConfigKey : std::string();
    info.name = std::move(name);
    info.idNum = std::move(id);
    info.ai = RealNameAuthAIKey();
    // Kept with the host below so that Redacted can strip both from messages logged later.
    sentKey = info.appKey;
    // The service's address is a setting too; curl's errors name the host they failed on.
    sentHost = settings->Host;
    if (const size_t scheme = sentHost.find("://"); scheme != std::string::npos)
        sentHost.erase(0, scheme + 3);
    sentHost = sentHost.substr(0, sentHost.find_first_of(":/"));
    if (!CertifyCall::Endpoint(settings->Host).empty()) {
        engine::Log::Info("RealNameAuthManager RealNameCertify: sending the verification request");
    }
    std::unique_ptr<CertifyCall> request = CertifyCall::Send(info, *settings);
    // Suspends until Poll returns true, so frames go on meanwhile. The request is a local of the
    // coroutine and outlives the wait, which makes the reference in the lambda valid.
    co_await engine::Until{[&request] { return request->Poll(); }};
    // The error and the response are copied out here because the request is destroyed before they
    // are used.
    const std::string transportError = request->TransportError();
    const RealNameCertifyResponse response = request->Response();
    request.reset();  // the connection is released before the panes change
    if (!transportError.empty()) {
        engine::Log::Error("RealNameAuthManager RealNameCertify error : {}",
                           Redacted(transportError));
    } else if (!response.hasObject) {
        engine::Log::Error(
            "RealNameAuthManager RealNameCertify: the service's answer is unusable: {}",
            response.error);
    }
    // Success and failure meet here. When hasObject is false the other values are ignored and the
    // failure pane opens.
    OnCertifyResponse(response.hasObject, response.json, response.code, response.playerId);
}

void RealNameAuthManager::OnCertifyResponse(bool hasObject, const std::string& json, int code,
                                            const std::string& playerId) {
    // Closed before any branch, so no outcome leaves the tip covering the panes; it may already
    // have timed out.
    if (RealNameAuthCanvas* canvas = Canvas()) canvas->CloseWaitingTip();
    if (!hasObject) {
        OpenPane(RealNameAuthPaneId::RegisterFail);
        return;
    }
    engine::Log::Info(" RealNameAuthManager RealNameCertify succ jObject : {}", Redacted(json));
    // Code 1 is the single value taken as success. Other codes leave the stored identity
    // untouched, so a failed renewal keeps the earlier verification.
    if (code != 1) {
        engine::Log::Info(" RealNameAuthManager OnRealNameCertifyRespon fail code : {}", code);
        OpenPane(RealNameAuthPaneId::RegisterFail);
        return;
    }
    SetIsRealNameAuthed(true);
    SetRealNameAuthRealName(inputRealName);
    // Must precede GetAgeFromIDCard, which reads the stored number; after a renewal the age would
    // otherwise come from the old one.
    SetRealNameAuthIDCard(inputIDCard);
    SetRealNameAuthPlayerId(playerId);
    const std::int32_t age = GetAgeFromIDCard();
    SetRealNameAuthAge(age);
    // 17 is still a minor and 18 an adult. A birth date that cannot be read gives age 0 and
    // therefore also a minor.
    SetRealNameAuthIsAdult(age > 17);
    OpenPane(RealNameAuthPaneId::RegisterSucc);
}

// Works on its own copy and blanks the values of the latest request; those still empty are skipped
// by ReplaceAll.
std::string RealNameAuthManager::Redacted(std::string text) {
    ReplaceAll(text, sentKey);
    ReplaceAll(text, sentHost);
    ReplaceAll(text, inputIDCard);
    ReplaceAll(text, inputRealName);
    return text;
}

RealNameAuthCanvas* RealNameAuthManager::Canvas() {
    return CanvasRef().Get();
}

// Passing an empty function returns to the real time.
void RealNameAuthManager::SetClock(std::function<LocalDateTime()> clock) {
    Clock() = std::move(clock);
}

LocalDateTime RealNameAuthManager::Now() {
    return Clock() ? Clock()() : CivilDate::Now();
}

// Forgets the cached calendar, the canvas reference and the request's texts. The clock and the
// saved settings stay as they are.
void RealNameAuthManager::ResetForTests() {
    CachedCalendar().reset();
    CanvasRef().Reset();
    inputRealName.clear();
    inputIDCard.clear();
    sentKey.clear();
    sentHost.clear();
}

void RealNameAuthManager::Update() {
    // Counts down for unverified players too, so once the interval has run out, the first check
    // comes on the next update after verification.
    checkTimeInterval -= engine::Time::DeltaTime();
    if (IsRealNameAuthed() && checkTimeInterval <= 0) {
        CheckTimeLimit();
        checkTimeInterval = CHECK_INTERVAL;
    }
}

}  // namespace Vantor
