#pragma once
// A record's field as a cell or a label shows it. A field of more than
// kShownCharacters characters shows its first ones and its length
// ("……（共 20,000,000 字）"): laying out a huge field would take the
// window seconds and make its widget huge, and nobody reads it on screen.
//
// Any thread.

#include <QString>
#include <cstddef>
#include <string_view>

namespace bazi::ui {

inline constexpr size_t kShownCharacters = 1000;

// `gbk` is the field as the tables hold it.
QString shownFieldText(std::string_view gbk);

}  // namespace bazi::ui
