#pragma once
// The information fields in a conditions file: the object "info", with the
// panel's texts in UTF-8 and the keywords as lists, set fields only:
//
//   "info": {"性别": "女", "学历": "硕士", "职业": ["医生", "教师"], "事件": ["出国"],
//            "时辰": "不详"}
//
// "时辰" is one of "全部", "已知", "不详" (HourList); without it, 全部.
// Functions of their arguments alone: safe for concurrent access.

#include <nlohmann/json_fwd.hpp>

#include "conditions/condition_panel.h"

namespace bazi {

// Sets the panel's information fields from `info`; keywords fill the combos
// from the first on. Throws ConditionFileError naming the field at fault.
void readInfoFields(const nlohmann::json& info, ConditionPanel& panel);

// The set information fields, trimmed; an empty object when none is set.
nlohmann::json writeInfoFields(const ConditionPanel& panel);

}  // namespace bazi
