#include "app/calculator_stop.h"

#include "ports/qt_text.h"

namespace bazi::ui {

StopHandler stopWithMessage(MessagePort& messages) {
  return [&messages](const std::string& utf8Message) {
    messages.showMessage(toGbk(QString::fromStdString(utf8Message)), MessageKind::Error, false);
  };
}

}  // namespace bazi::ui
