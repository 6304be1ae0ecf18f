#include "widgets/long_text.h"

#include "ports/qt_text.h"
#include "text/gbk_codec.h"

namespace bazi::ui {

QString shownFieldText(std::string_view gbk) {
  // A field this short holds no more characters than it may show.
  if (gbk.size() <= kShownCharacters) return toQString(gbk);
  size_t characters = 0;
  size_t cut = gbk.size();
  for (size_t at = 0; at < gbk.size(); at += gbk::characterLength(gbk, at)) {
    if (characters++ == kShownCharacters) cut = at;
  }
  if (cut == gbk.size()) return toQString(gbk);
  return toQString(gbk.substr(0, cut)) +
         QStringLiteral("……（共 %L1 字）").arg(static_cast<qulonglong>(characters));
}

}  // namespace bazi::ui
