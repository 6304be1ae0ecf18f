#pragma once
// The commands 保存条件… and 打开条件…: the whole condition panel to and from
// a conditions file, the JSON that bazi-query-cli --conditions reads. A file
// that cannot be read or holds a mistake is reported in one message and
// leaves the panel as it was.

#include <QString>

#include "conditions/condition_file.h"
#include "conditions/condition_names.h"
#include "conditions/condition_panel.h"
#include "ports/file_dialogs.h"
#include "query/query_ports.h"
#include "records/load_ports.h"

namespace bazi::ui {

// The folder 条件 beside the folder 记录 the load dialog starts in.
QString conditionsFolder(ProgramFolder& folder);

// What is wrong with a conditions file, in the window's words: the row as
// the pages name it, the field as the panel calls it, never a list's name in
// the code.
QString conditionFileMistake(const ConditionFileError& error, const ConditionNames& names);

// The path the set went to; empty when none was written.
QString saveConditionSet(const ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                         const QString& defaultFolder, const ConditionNames& names);
// True when the panel now holds the opened set; `openedPath`, when given,
// then holds the file's path.
bool openConditionSet(ConditionPanel& panel, FileDialogs& dialogs, MessagePort& messages,
                      const QString& defaultFolder, const ConditionNames& names,
                      QString* openedPath = nullptr);

}  // namespace bazi::ui
