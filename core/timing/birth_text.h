#pragma once
// Reading a record's 阳历生日 for the timing of a life. Collections write the
// birth many ways; these read, on the Beijing clock:
//   "2001-06-29 02:30", one-digit fields ("2001-6-9 2:30"), "/" or "." in
//   place of "-", ":SS" seconds, "T" in place of the blank, full-width digits
//   and punctuation, "2001年6月29日2时30分" (時, 点 or 點 for 时, minutes and
//   "S秒" optional, the colon form also after 日);
// a date alone reads as a date without a time of day. Everything else —
// two-digit years, lunar dates, 时辰 names, impossible dates, years outside
// the calendar's 1600–2400, an empty text — does not read; that is no error,
// the record's luck simply has no start. Pure; usable from any thread.

#include <cstdint>
#include <string_view>

#include "calendar/civil_time.h"

namespace bazi::timing {

enum class BirthForm : uint8_t {
  Unreadable,
  DateOnly,  // `moment` holds the date at 00:00
  DateTime,
};

struct BirthReading {
  BirthForm form = BirthForm::Unreadable;
  calendar::CivilDateTime moment;
};

// `text` is GBK.
BirthReading readBirthText(std::string_view text);

}  // namespace bazi::timing
