#pragma once
// The chart an import fills in: a row without a 八字 is given the chart cast
// from its 阳历生日 — three pillars for a date alone — and an empty 阴历生日
// and 闰月 with it, as bazi-db import --cast and the window's 导入表格… both do.
// A row with a 时区 is cast from that zone's clock, as bazi-db cast --zone
// casts; one whose zone the database does not know is not filled.
//
// One filler per thread: it keeps the casters' terms and lunar months.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/chart_caster.h"
#include "calendar/time_zones.h"
#include "chart_import.h"

namespace bazi {

class ChartFiller : public ChartRowFiller {
 public:
  // `zones`, where the rows' 时区 are read, must outlive the filler; without
  // it a row with a 时区 is not filled.
  explicit ChartFiller(const calendar::CastOptions& options = {},
                       const calendar::TimeZoneDatabase* zones = nullptr);

  void useZone(std::string_view zone) override;
  // `fields` are a row's 26 UTF-8 texts. On Failed, `why` tells the reason.
  Outcome fill(std::vector<std::string>& fields, std::string& why) override;
  // Casts the birth again to check a 八字 the row brought along; a birth
  // in China's summer time is noted unless the options or its zone take it off.
  BirthNotes noteBirth(const std::vector<std::string>& fields, bool checkChart) override;

 private:
  calendar::CastOptions options_;
  const calendar::TimeZoneDatabase* zones_;
  calendar::ChartCaster caster_;  // the options' own clock
  // A caster for each zone the rows named, made at its first row.
  std::map<std::string, std::unique_ptr<calendar::ChartCaster>, std::less<>> zoneCasters_;
  calendar::ChartCaster* current_ = &caster_;  // the row's; nullptr for a zone not known
  std::string zone_;
};

}  // namespace bazi
