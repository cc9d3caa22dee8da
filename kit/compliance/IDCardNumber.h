// IDCardNumber: the structural checks of a national identity-card number (18 characters with
// the check character, or the old 15-digit form): digits, province code, birth date, and the
// birth date read back for the age.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Vantor {

class IDCardNumber {
public:
    // The accepted first two digits, "x"-separated.
    static constexpr std::string_view PROVINCE_CODES =
        "11x22x35x44x53x12x23x36x45x54x13x31x37x46x61x14x32x41x50x62x15x33x42x51x63x21x34x43x52x"
        "64x65x71x81x82x91";

    // Upper-cases the text, then checks it by its length (15 or 18; any other is invalid).
    static bool IsIDValid(std::string_view id);
    // Digits, province, birth date and check character, logging the step that fails.
    static bool CheckIDCard18(std::string_view id);
    // Digits, province and birth date (two-digit year); no log lines.
    static bool CheckIDCard15(std::string_view id);
    // The birth date of a 15- or 18-character number; none for other lengths or no such day.
    static std::optional<std::chrono::year_month_day> BirthDate(std::string_view id);
    static bool IsProvinceCode(std::string_view firstTwo);
    // The check character ('0'-'9' or 'x') of the first 17 digits.
    static char CheckCharacter(std::string_view first17);
};

}  // namespace Vantor
