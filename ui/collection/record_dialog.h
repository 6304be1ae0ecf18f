#pragma once
// The dialog 命例对话框: one person's record, new or to be edited. Its first
// page holds 姓名, 性别, the solar birth as date and time (or the date alone,
// "时间不详") and the casting options of bazi-db cast; as the birth is typed
// it shows the 八字 and lunar date cast from it, and says when the birth lies
// within minutes of a 节. The second page holds the record's other fields.
//
// 保存 does not close the dialog by itself: it asks the window to write the
// record, and the window closes the dialog once the record is in its file.
// A write that fails leaves the dialog open with everything typed in it.
//
// Used from the window's thread only.

#include <QDialog>
#include <QStringList>
#include <array>

#include "calendar/chart_caster.h"
#include "records/chart_record.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace bazi::ui {

// Within this of a 节 the month pillar depends on how exact the birth time is.
inline constexpr int kNearTermMinutes = 30;

class RecordDialog : public QDialog {
  Q_OBJECT

 public:
  // A new record, for one of `collections` (the names of the loaded files it
  // may be written to; a last item offers a new collection), `chosen` first.
  RecordDialog(QWidget* parent, const QStringList& collections, int chosen,
               const calendar::CastOptions& options);
  // Editing `record`, which stays in its own collection `collection`.
  RecordDialog(QWidget* parent, const ChartRecord& record, const QString& collection,
               const calendar::CastOptions& options);

  // The record as 保存 writes it (GBK).
  ChartRecord record() const;
  // The collection chosen: an index into the collections, or -1 for a new one.
  int chosenCollection() const;
  calendar::CastOptions castOptions() const;

 signals:
  // 保存 was pressed with a record worth writing.
  void saveRequested();

 private:
  RecordDialog(QWidget* parent, const calendar::CastOptions& options);
  QWidget* buildBirthPage(const calendar::CastOptions& options);
  QWidget* buildFieldsPage();
  void fillFrom(const ChartRecord& record);
  void recast();
  void save();
  bool birthKnown() const;
  calendar::CivilDateTime birth() const;
  // 八字, 阴历生日 and 闰月 cast from the birth as the dialog shows it.
  std::array<std::string, 3> castFields() const;

  ChartRecord stored_{};  // the record edited; empty for a new one
  bool editing_ = false;
  bool birthTouched_ = false;    // the user changed the birth (or it is new)
  bool storedBirthRead_ = true;  // the edited record's 阳历生日 reads as a date

  QLineEdit* name_ = nullptr;
  QComboBox* gender_ = nullptr;
  QDateTimeEdit* birth_ = nullptr;
  QCheckBox* timeUnknown_ = nullptr;
  QComboBox* ziHour_ = nullptr;
  QCheckBox* summerTime_ = nullptr;
  QCheckBox* trueSolarTime_ = nullptr;
  QDoubleSpinBox* longitude_ = nullptr;
  QCheckBox* keepChart_ = nullptr;
  QLabel* chart_ = nullptr;
  QLabel* lunar_ = nullptr;
  QLabel* nearTerm_ = nullptr;
  QLabel* storedBirth_ = nullptr;
  QLabel* problem_ = nullptr;
  QComboBox* collection_ = nullptr;
  std::array<QLineEdit*, kFieldCount> fields_{};  // the second page's line edits
  QPlainTextEdit* resume_ = nullptr;              // 简历, which may run over lines
};

}  // namespace bazi::ui
