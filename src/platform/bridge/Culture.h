#pragma once

#include <string>

namespace platform {

// The device culture's text forms, as far as the game uses them: the decimal separator of numbers
// and the general date/time form. Injectable so tests can run under a comma culture.
struct Culture {
    std::string name = "en-US";
    char decimalSeparator = '.';
    // The general date/time pattern with the format letters yyyy MM dd HH mm ss.
    std::string dateTimePattern = "yyyy/MM/dd HH:mm:ss";

    static Culture Invariant() { return Culture{}; }
    // A culture that writes 1,5 for one and a half, like de-DE.
    static Culture German() { return Culture{"de-DE", ',', "dd.MM.yyyy HH:mm:ss"}; }
};

}  // namespace platform
