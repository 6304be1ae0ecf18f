// Reading the 阳历生日 texts collections hold.

#include "timing/birth_text.h"

#include <gtest/gtest.h>

#include <string>

#include "calendar/date_time_text.h"

namespace bazi::timing {
namespace {

struct BirthCase {
  const char* text;
  BirthForm form;
  const char* moment;  // as dateTimeText writes it; empty when unreadable
};

const BirthCase kBirths[] = {
    {"2001-06-29 02:30", BirthForm::DateTime, "2001-06-29 02:30"},
    {"  2001-06-29 02:30\t", BirthForm::DateTime, "2001-06-29 02:30"},
    {"2001-6-9 2:30", BirthForm::DateTime, "2001-06-09 02:30"},
    {"2001/6/29 14:30", BirthForm::DateTime, "2001-06-29 14:30"},
    {"2001.6.29 14:30", BirthForm::DateTime, "2001-06-29 14:30"},
    {"2001-06-29 02:30:15", BirthForm::DateTime, "2001-06-29 02:30:15"},
    {"2001-06-29T02:30", BirthForm::DateTime, "2001-06-29 02:30"},
    {"２００１－０６－２９　０２：３０", BirthForm::DateTime, "2001-06-29 02:30"},
    {"2001年6月29日2时30分", BirthForm::DateTime, "2001-06-29 02:30"},
    {"2001年6月29日 14时", BirthForm::DateTime, "2001-06-29 14:00"},
    {"2001年6月29日14点5分", BirthForm::DateTime, "2001-06-29 14:05"},
    {"2001年6月29日2時30分15秒", BirthForm::DateTime, "2001-06-29 02:30:15"},
    {"2001年6月29日 14:30", BirthForm::DateTime, "2001-06-29 14:30"},
    {"２００１年６月２９日１４时", BirthForm::DateTime, "2001-06-29 14:00"},
    {"2000-02-29 23:59", BirthForm::DateTime, "2000-02-29 23:59"},
    // A date alone.
    {"2001-06-29", BirthForm::DateOnly, "2001-06-29 00:00"},
    {"2001.6.9", BirthForm::DateOnly, "2001-06-09 00:00"},
    {"2001年6月29日", BirthForm::DateOnly, "2001-06-29 00:00"},
    {"２００１/６/２９ ", BirthForm::DateOnly, "2001-06-29 00:00"},
    // Not read.
    {"", BirthForm::Unreadable, ""},
    {"   ", BirthForm::Unreadable, ""},
    {"01-06-29 02:30", BirthForm::Unreadable, ""},
    {"二〇〇一年五月初九", BirthForm::Unreadable, ""},
    {"2001年五月初九", BirthForm::Unreadable, ""},
    {"2001-06-29 午时", BirthForm::Unreadable, ""},
    {"2001-02-30 10:00", BirthForm::Unreadable, ""},
    {"2001-02-29", BirthForm::Unreadable, ""},
    {"2001-06-29 24:00", BirthForm::Unreadable, ""},
    {"2001-06-29 12:60", BirthForm::Unreadable, ""},
    {"1599-12-31 10:00", BirthForm::Unreadable, ""},
    {"2001-06/29 10:00", BirthForm::Unreadable, ""},
    {"2001-06-29 2:3", BirthForm::Unreadable, ""},
    {"2001-06-2902:30", BirthForm::Unreadable, ""},
    {"2001-06-29 02:30 下午", BirthForm::Unreadable, ""},
    {"2001年6月29日2时30", BirthForm::Unreadable, ""},
    {"2001-06-29 14", BirthForm::Unreadable, ""},
    {"20010629 0230", BirthForm::Unreadable, ""},
    {"2001-006-29 02:30", BirthForm::Unreadable, ""},
};

TEST(BirthText, Forms) {
  for (const BirthCase& c : kBirths) {
    const BirthReading reading = readBirthText(c.text);
    EXPECT_EQ(reading.form, c.form) << c.text;
    if (c.form != BirthForm::Unreadable && reading.form == c.form) {
      EXPECT_EQ(calendar::dateTimeText(reading.moment), c.moment) << c.text;
    }
  }
}

TEST(BirthText, BytesThatAreNoTextDoNotRead) {
  // A lead byte at the end, a four-byte character, a NUL inside.
  for (const std::string& text :
       {std::string("2001-06-29 02:3\x81"), std::string("2001-06-29\x81\x30\x81\x30"),
        std::string("2001-06-29\0 02:30", 17)}) {
    EXPECT_EQ(readBirthText(text).form, BirthForm::Unreadable);
  }
}

}  // namespace
}  // namespace bazi::timing
