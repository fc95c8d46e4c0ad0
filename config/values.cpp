#include <algorithm>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/config.h"
#include "config/scan_codes.h"
#include "config/store.h"

namespace {

// The "0x" prefix is read as hexadecimal ("%x"); everything else by the "%i" rules (decimal,
// 0x hexadecimal, 0 octal). False when no number starts the text.
bool ParseNumber(const char* text, std::int32_t& out) {
    char* end = nullptr;
    if (std::strncmp(text, "0x", 2) == 0) {
        unsigned long value = std::strtoul(text + 2, &end, 16);
        if (end == text + 2) {
            return false;
        }
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
        return true;
    }
    long value = std::strtol(text, &end, 0);
    if (end == text) {
        return false;
    }
    out = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned long>(value)));
    return true;
}

// Whatever follows the leading digits becomes the locale's decimal point, so that files written
// under another locale (or with a stray letter) still read as the number meant.
float ParseFloat(const char* text) {
    std::string copy = text;
    std::size_t i = 0;
    if (i < copy.size() && (copy[i] == '+' || copy[i] == '-')) {
        ++i;
    }
    while (i < copy.size() && copy[i] >= '0' && copy[i] <= '9') {
        ++i;
    }
    if (i < copy.size()) {
        copy[i] = *std::localeconv()->decimal_point;
    }
    double value = std::strtod(copy.c_str(), nullptr);
    // A number beyond the single-precision range becomes the largest one rather than infinity,
    // which would be written as "inf" and read back as 0.
    if (value > FLT_MAX) {
        return FLT_MAX;
    }
    if (value < -FLT_MAX) {
        return -FLT_MAX;
    }
    return static_cast<float>(value);
}

int KeyFromScanCode(std::int32_t scan_code) {
    if (scan_code < 0 || scan_code >= static_cast<std::int32_t>(CFG_ScanCodeTable.size())) {
        return 0;
    }
    return CFG_ScanCodeTable[static_cast<std::size_t>(scan_code)];
}

std::int32_t ScanCodeToWrite(const ConfigVariable& variable) {
    const int key = *static_cast<const int*>(variable.location);
    if (key == CFG_SHIFT_KEY) {
        return CFG_SHIFT_SCAN_CODE;
    }
    // An unchanged key keeps the number it was read with (a scan code that maps to no key, or the
    // second of two scan codes of the same key).
    if (variable.file_number != 0 && key == variable.loaded_key) {
        return variable.file_number;
    }
    for (std::size_t i = 0; i < CFG_ScanCodeTable.size(); ++i) {
        if (CFG_ScanCodeTable[i] == key) {
            return static_cast<std::int32_t>(i);
        }
    }
    return key;
}

void AppendInt(std::int32_t value, std::string& out) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

} // namespace

void CFG_ParseValue(ConfigVariable& variable, const char* text) {
    switch (variable.kind) {
    case CVK_INT:
    case CVK_HEX: {
        std::int32_t number = 0;
        // A value that is no number keeps the setting as it was.
        if (ParseNumber(text, number)) {
            *static_cast<int*>(variable.location) = number;
        }
        break;
    }
    case CVK_STRING:
        *static_cast<std::string*>(variable.location) = text;
        break;
    case CVK_FLOAT:
        *static_cast<float*>(variable.location) = ParseFloat(text);
        break;
    case CVK_KEY: {
        std::int32_t number = 0;
        if (ParseNumber(text, number)) {
            variable.file_number = number;
            variable.loaded_key = KeyFromScanCode(number);
            *static_cast<int*>(variable.location) = variable.loaded_key;
        }
        break;
    }
    }
}

void CFG_AppendValue(const ConfigVariable& variable, std::string& out) {
    switch (variable.kind) {
    case CVK_INT:
        AppendInt(*static_cast<const int*>(variable.location), out);
        break;
    case CVK_HEX: {
        char buffer[16];
        auto value = static_cast<std::uint32_t>(*static_cast<const int*>(variable.location));
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
        out += "0x";
        out.append(buffer, result.ptr);
        break;
    }
    case CVK_STRING: {
        const std::size_t start = out.size();
        out += '"';
        out += *static_cast<const std::string*>(variable.location);
        out += '"';
        // A line feed would end the line and turn the rest of the text into a line of its own.
        for (std::size_t i = start; i < out.size(); ++i) {
            if (out[i] == '\n') {
                out[i] = ' ';
            }
        }
        break;
    }
    case CVK_FLOAT: {
        char buffer[64];
        int length =
            std::snprintf(buffer, sizeof buffer, "%f",
                          static_cast<double>(*static_cast<const float*>(variable.location)));
        if (length > 0) {
            out.append(buffer,
                       std::min<std::size_t>(static_cast<std::size_t>(length), sizeof buffer - 1));
        }
        break;
    }
    case CVK_KEY:
        AppendInt(ScanCodeToWrite(variable), out);
        break;
    }
}
