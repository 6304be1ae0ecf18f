#include "app/command_buttons.h"

#include <QPushButton>

#include "widgets/widget_factory.h"

namespace bazi::ui {

FileCommandButtons placeFileCommandButtons(QWidget& page) {
  return {
      placeButton(page, QStringLiteral("按钮_打开条件"), QStringLiteral("打开条件…"),
                  {482, 290, 116, 30}),
      placeButton(page, QStringLiteral("按钮_保存条件"), QStringLiteral("保存条件…"),
                  {606, 290, 116, 30}),
      placeButton(page, QStringLiteral("按钮_导出结果"), QStringLiteral("导出结果…"),
                  {606, 328, 116, 30}),
  };
}

}  // namespace bazi::ui
