#pragma once
// What the window's commands ask the user through, which tests replace with
// answers of their own, and how long a command runs before its progress
// dialog shows (tests show it at once).
//
// Used from the window's thread only.

#include <chrono>

#include "app/progress_dialog.h"
#include "ports/file_dialogs.h"
#include "ports/user_questions.h"

namespace bazi::ui {

struct UserPorts {
  FileDialogs* dialogs = nullptr;
  UserQuestions* questions = nullptr;
  std::chrono::milliseconds progressDelay = kProgressDelay;
};

}  // namespace bazi::ui
