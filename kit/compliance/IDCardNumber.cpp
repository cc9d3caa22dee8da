/*
 * Checks an identity number by slicing it at fixed positions: two digits of province, then the
 * birth date, then the rest. The steps run from cheap to strict and stop at the first failure, and
 * the later ones rely on the digit test having passed. BirthDate repeats the date slicing without
 * the other checks, so it suits numbers that have already passed IsIDValid. Nothing is stored
 * between calls.
 */
#include "kit/compliance/IDCardNumber.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "kit/compliance/CivilDate.h"

namespace Vantor {
namespace {

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A text of `digits` digits read as a number of at least 10^(digits-1): no leading zero.
bool IsFullNumber(std::string_view text, size_t digits) {
    // AllDigits rejects empty text, so text[0] is read after a character is known to exist.
    return text.size() == digits && AllDigits(text) && text[0] != '0';
}

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// With yearDigits 4, "19900307" becomes "1990-03-07"; with 2, "900307" becomes "90-03-07". The
// text must hold yearDigits + 4 characters, which the callers ensure by checking the length first.
std::string DashedDate(std::string_view compact, size_t yearDigits) {
    std::string out(compact.substr(0, yearDigits));
    out += '-';
    out += compact.substr(yearDigits, 2);
    out += '-';
    out += compact.substr(yearDigits + 2, 2);
    return out;
}

}  // namespace

bool IDCardNumber::IsProvinceCode(std::string_view firstTwo) {
    if (firstTwo.size() != 2 || !AllDigits(firstTwo)) return false;
    // Entries are two digits plus a separator, so steps of three land on 0, 3, 6 and so on and
    // never straddle two codes. The last entry has no separator, hence the bound of i + 2.
    for (size_t i = 0; i + 2 <= PROVINCE_CODES.size(); i += 3) {
        if (PROVINCE_CODES.substr(i, 2) == firstTwo) return true;
    }
    return false;
}

// Weighs each digit by its position and picks the character by the sum's remainder: a sum of 167
// leaves 2 when divided by 11, which gives 'x'. The input must be digits already.
char IDCardNumber::CheckCharacter(std::string_view first17) {
    static constexpr int WEIGHTS[17] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr char CHECK[11] = {'1', '0', 'x', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (size_t i = 0; i < 17 && i < first17.size(); ++i) sum += (first17[i] - '0') * WEIGHTS[i];
    return CHECK[sum % 11];
}

bool IDCardNumber::IsIDValid(std::string_view id) {
    const std::string upper = Upper(id);
    if (upper.size() == 15) return CheckIDCard15(upper);
    if (upper.size() == 18) return CheckIDCard18(upper);
    return false;
}

bool IDCardNumber::CheckIDCard18(std::string_view id) {
    // The whole number must read as one once an "x" check character counts as 0.
    const bool lastFits = id.size() == 18 && (std::isdigit(static_cast<unsigned char>(id[17])) ||
                                              id[17] == 'x' || id[17] == 'X');
    if (!IsFullNumber(id.substr(0, 17), 17) || !lastFits) {
        engine::Log::Error(" RealNameAuthManager CheckIDCard18 : 数字验证错误");
        return false;
    }
    if (!IsProvinceCode(id.substr(0, 2))) {
        engine::Log::Error(" RealNameAuthManager CheckIDCard18 : 省份验证错误");
        return false;
    }
    if (!CivilDate::Parse(DashedDate(id.substr(6, 8), 4))) {
        engine::Log::Error(" RealNameAuthManager CheckIDCard18 : 生日验证错误");
        return false;
    }
    // CHECK holds a lower-case 'x' while IsIDValid hands over upper-cased text, so the last
    // character is lowered before the comparison.
    const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(id[17])));
    if (CheckCharacter(id.substr(0, 17)) != last) {
        engine::Log::Warning(" RealNameAuthManager CheckIDCard18 : 校验码验证错误");
        return false;
    }
    engine::Log::Info(" RealNameAuthManager CheckIDCard18 : 符合GB11643-1999标准");
    return true;
}

bool IDCardNumber::CheckIDCard15(std::string_view id) {
    if (!IsFullNumber(id, 15)) return false;
    if (!IsProvinceCode(id.substr(0, 2))) return false;
    return CivilDate::ParseShortYear(DashedDate(id.substr(6, 6), 2)).has_value();
}

std::optional<std::chrono::year_month_day> IDCardNumber::BirthDate(std::string_view id) {
    if (id.size() == 15) return CivilDate::ParseShortYear(DashedDate(id.substr(6, 6), 2));
    if (id.size() == 18) return CivilDate::Parse(DashedDate(id.substr(6, 8), 4));
    return std::nullopt;
}

}  // namespace Vantor
