#pragma once
// The chart an import fills in: a row without a 八字 is given the chart cast
// from its 阳历生日 — three pillars for a date alone — and an empty 阴历生日
// and 闰月 with it, as bazi-db import --cast and the window's 导入表格… both do.
//
// One filler per thread: it keeps the caster's terms and lunar months.

#include <string>
#include <vector>

#include "calendar/chart_caster.h"
#include "chart_import.h"

namespace bazi {

class ChartFiller : public ChartRowFiller {
 public:
  explicit ChartFiller(const calendar::CastOptions& options = {})
      : caster_(options),
        summerTimeTakenOff_(options.clock.summerTime || !options.clock.zone.empty()) {}

  // `fields` are a row's 26 UTF-8 texts. On Failed, `why` tells the reason.
  Outcome fill(std::vector<std::string>& fields, std::string& why) override;
  // Casts the birth again to check a 八字 the row brought along; a birth
  // in China's summer time is noted unless the options take it off.
  BirthNotes noteBirth(const std::vector<std::string>& fields, bool checkChart) override;

 private:
  calendar::ChartCaster caster_;
  bool summerTimeTakenOff_;
};

}  // namespace bazi
