#pragma once
// Numbers as the window writes them for a reader: groups of three digits.
//
// A function of its argument alone: any thread may call it.

#include <QString>
#include <cstddef>

namespace bazi::ui {

// "1,234"
QString groupedNumber(size_t n);

}  // namespace bazi::ui
