#include "app/command_line.hpp"

#include <limits>

namespace app {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The first decimal number from `pos` on; a number too big for a handle stays at the largest
// value, which names no window.
bool numberFrom(std::string_view text, std::size_t pos, std::uint64_t& out) {
    while (pos < text.size() && !isDigit(text[pos])) {
        ++pos;
    }
    if (pos >= text.size()) {
        return false;
    }
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (; pos < text.size() && isDigit(text[pos]); ++pos) {
        const auto digit = static_cast<std::uint64_t>(text[pos] - '0');
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    out = value;
    return true;
}

}  // namespace

SaverMode parseCommandLine(std::string_view text, std::uint64_t& argWindow) {
    argWindow = 0;
    std::size_t pos = 0;
    if (!text.empty() && text[0] == '"') {
        const std::size_t close = text.find('"', 1);
        pos = close == std::string_view::npos ? text.size() : close + 1;
    } else {
        while (pos < text.size() && !isBlank(text[pos])) {
            ++pos;
        }
        if (pos < text.size()) {
            ++pos;
        }
    }
    while (pos < text.size() && text[pos] != '/' && text[pos] != '-') {
        ++pos;
    }
    if (pos >= text.size()) {
        return SaverMode::Config;
    }
    ++pos;
    // A switch at the very end reads the terminating zero, which is "any other letter".
    const char letter = pos < text.size() ? text[pos] : '\0';
    ++pos;
    switch (letter) {
        case 'A':
        case 'a':
            numberFrom(text, pos, argWindow);
            return SaverMode::PasswordChange;
        case 'C':
        case 'c':
            if (!numberFrom(text, pos, argWindow)) {
                argWindow = 0;
            }
            return SaverMode::Config;
        case 'P':
        case 'p':
            numberFrom(text, pos, argWindow);
            return SaverMode::Preview;
        case 'T':
        case 't':
            return SaverMode::Test;
        default:
            return SaverMode::Saver;
    }
}

std::string commandLineText(const std::vector<std::string>& args) {
    std::string text = "\"";
    if (!args.empty()) {
        // A quote inside the path would end the path early.
        for (char c : args[0]) {
            if (c != '"') {
                text.push_back(c);
            }
        }
    }
    text.push_back('"');
    for (std::size_t i = 1; i < args.size(); ++i) {
        text.push_back(' ');
        text += args[i];
    }
    return text;
}

}  // namespace app
