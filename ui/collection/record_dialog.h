#pragma once
// The dialog 命例对话框: one person's record, new or to be edited. Its first
// page holds 姓名, 性别 and the birth: 阳历生日 as people type it (the
// calendar's one reader of typed births, as bazi-db cast reads it), with what
// it understood shown beside it as it is typed, or why it cannot be a birth;
// how exact its time is and how sure its source; the birthplace, picked from
// the places of China and the time zones abroad (which fills 经度, 纬度 and
// 时区) or typed; and the casting options. As the birth is typed it shows the
// 八字 and lunar date cast from it, the clock they were cast for, and every
// chart a birth near a 节 or the turn of a 时辰 may have. The second page
// holds the record's other fields.
//
// 保存 does not close the dialog by itself: it asks the window to write the
// record, and the window closes the dialog once the record is in its file. A
// birth that does not read, or a detail that is not one, is refused with a
// message and nothing is asked. A write that fails leaves the dialog open with
// everything typed in it.
//
// Used from the window's thread only.

#include <QDialog>
#include <QStringList>
#include <array>
#include <vector>

#include "calendar/birth_candidates.h"
#include "calendar/birth_text.h"
#include "calendar/chart_caster.h"
#include "places/place_list.h"
#include "records/birth_details.h"
#include "records/chart_record.h"

class QCheckBox;
class QComboBox;
class QCompleter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStringListModel;
class QWidget;

namespace bazi::ui {

// What the dialog reads clocks and birthplaces from; either may be null (no
// zone is then known, no place found).
struct BirthSources {
  const calendar::TimeZoneDatabase* zones = nullptr;
  const places::PlaceList* places = nullptr;
};

class RecordDialog : public QDialog {
  Q_OBJECT

 public:
  // A new record, for one of `collections` (the names of the loaded files it
  // may be written to; a last item offers a new collection), `chosen` first.
  // `options` are the casting choices the dialog last had: the 子时 rule,
  // China's summer time and true solar time.
  RecordDialog(QWidget* parent, const QStringList& collections, int chosen,
               const calendar::CastOptions& options, BirthSources sources);
  // Editing `record` with its birth `details`; it stays in its own
  // collection `collection`.
  RecordDialog(QWidget* parent, const ChartRecord& record, const BirthDetails& details,
               const QString& collection, const calendar::CastOptions& options,
               BirthSources sources);

  // The record as 保存 writes it (GBK).
  ChartRecord record() const;
  // Its birth details as 保存 writes them (GBK, normalized).
  BirthDetails details() const;
  // The collection chosen: an index into the collections, or -1 for a new one.
  int chosenCollection() const;
  // The options the chart is cast with: the choices, and the clock of the
  // zone and longitude shown.
  calendar::CastOptions castOptions() const;

 signals:
  // 保存 was pressed with a record worth writing.
  void saveRequested();

 private:
  RecordDialog(QWidget* parent, const calendar::CastOptions& options, BirthSources sources);
  QWidget* buildBirthPage(const calendar::CastOptions& options);
  QWidget* buildFieldsPage();
  void fillFrom(const ChartRecord& record, const BirthDetails& details);
  void readBirth();
  void searchPlaces(const QString& typed);
  void pickPlace(int found);
  void recast();
  void save();
  // Why the dialog cannot save, or empty; `focus` is set to the field at fault.
  QString problem(QWidget*& focus) const;
  // The birth as the record keeps it: read, or the stored text left alone.
  bool keepsStoredBirth() const;
  std::string zone() const;
  std::optional<double> longitude() const;
  calendar::TimePrecision precision() const;
  // 八字, 阴历生日 and 闰月 cast from the birth; none on a clock not known.
  std::optional<std::array<std::string, 3>> castFields() const;

  BirthSources sources_;
  ChartRecord stored_{};  // the record edited; empty for a new one
  bool editing_ = false;
  QString storedBirth_;  // the edited record's 阳历生日 as it was
  calendar::BirthReading reading_;
  std::vector<const places::Place*> found_;  // the places the search box offers

  QLineEdit* name_ = nullptr;
  QComboBox* gender_ = nullptr;
  QLineEdit* birth_ = nullptr;
  QLabel* understood_ = nullptr;
  QComboBox* precision_ = nullptr;
  QComboBox* grade_ = nullptr;
  QLineEdit* place_ = nullptr;
  QCompleter* placeSearch_ = nullptr;
  QStringListModel* placeNames_ = nullptr;
  QLineEdit* longitude_ = nullptr;
  QLineEdit* latitude_ = nullptr;
  QComboBox* zone_ = nullptr;
  QComboBox* ziHour_ = nullptr;
  QCheckBox* summerTime_ = nullptr;
  QCheckBox* trueSolarTime_ = nullptr;
  QCheckBox* keepChart_ = nullptr;
  QLabel* chart_ = nullptr;
  QLabel* clock_ = nullptr;
  QLabel* lunar_ = nullptr;
  QLabel* candidates_ = nullptr;
  QLabel* problem_ = nullptr;
  QComboBox* collection_ = nullptr;
  std::array<QLineEdit*, kFieldCount> fields_{};  // the second page's line edits
  QPlainTextEdit* resume_ = nullptr;              // 简历, which may run over lines
};

}  // namespace bazi::ui
