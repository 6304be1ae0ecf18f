#pragma once
// What the user is told when a change of the collection did not land: why,
// in the user's language, and that the file was left as it was.

#include <QString>

#include "records/edit_ports.h"

namespace bazi::ui {

// `fileName` names the file as the user knows it.
QString editFailureText(const EditError& error, const QString& fileName);

// True when the file changed under the window, so that the user should load
// it again before changing it.
bool asksToReload(EditProblem problem);

// The question that follows such a failure.
QString reloadQuestion();

}  // namespace bazi::ui
