#pragma once
// Text from a file or a command line, made fit to be shown inside a one-line
// message: control characters (line breaks, terminal escapes) and bytes that
// are not UTF-8 are written as escapes (\n, \t, \x1b, \xff), and a long text
// is cut with "…", so a message stays one short line however odd its input.
//
// Functions of their arguments alone: safe for concurrent access.

#include <cstddef>
#include <string>
#include <string_view>

namespace shown {

inline constexpr size_t kShownCharacters = 60;

// `utf8` escaped, and cut after `maxCharacters` characters.
std::string text(std::string_view utf8, size_t maxCharacters = kShownCharacters);

// A whole message escaped, not cut: the last guard before a line is printed.
std::string oneLine(std::string_view utf8);

}  // namespace shown
