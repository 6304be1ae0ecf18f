#include "collection/record_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

#include "calendar/date_time_text.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_date.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

constexpr int kNameField = 0;
constexpr int kLunarBirthField = 3;
constexpr int kLeapMonthField = 4;
constexpr int kResumeField = 23;
// The first field of the second page: 籍贯.
constexpr int kFirstOtherField = 6;
constexpr double kBeijingLongitude = 120.0;
// A birth whose hour is not known is cast at noon: its day, month and year
// pillars hold unless a 节 falls on that day.
constexpr int kNoonHour = 12;

QString datePart(const calendar::CivilDateTime& t) {
  return QStringLiteral("%1-%2-%3")
      .arg(t.year, 4, 10, QLatin1Char('0'))
      .arg(t.month, 2, 10, QLatin1Char('0'))
      .arg(t.day, 2, 10, QLatin1Char('0'));
}

// The chart with the blanks between pillars made single, for comparing.
QString normalizedChart(const QString& chart) {
  return chart.simplified().replace(QStringLiteral("　"), QString());
}

QString threePillars(const calendar::FourPillars& pillars) {
  return toQString(calendar::pillarText(pillars.year) + " " + calendar::pillarText(pillars.month) +
                   " " + calendar::pillarText(pillars.day));
}

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

}  // namespace

RecordDialog::RecordDialog(QWidget* parent, const calendar::CastOptions& options)
    : QDialog(parent) {
  setObjectName(QStringLiteral("命例对话框"));
  setWindowModality(Qt::WindowModal);
  auto* pages = named(new QTabWidget, "选项卡_命例");
  pages->addTab(buildBirthPage(options), QStringLiteral("出生"));
  pages->addTab(buildFieldsPage(), QStringLiteral("其他资料"));

  collection_ = named(new QComboBox, "组合框_命例库");
  problem_ = named(new QLabel, "标签_提示");
  QPalette warning = problem_->palette();
  warning.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
  problem_->setPalette(warning);
  auto* buttons = new QDialogButtonBox;
  QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
  save->setObjectName(QStringLiteral("按钮_保存"));
  save->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("按钮_取消"));
  connect(save, &QPushButton::clicked, this, &RecordDialog::save);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* bottom = new QHBoxLayout;
  bottom->addWidget(new QLabel(QStringLiteral("命例库：")));
  bottom->addWidget(collection_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages, 1);
  layout->addLayout(bottom);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
  resize(520, 480);
}

RecordDialog::RecordDialog(QWidget* parent, const QStringList& collections, int chosen,
                           const calendar::CastOptions& options)
    : RecordDialog(parent, options) {
  setWindowTitle(QStringLiteral("新建命例"));
  birthTouched_ = true;
  keepChart_->hide();
  collection_->addItems(collections);
  collection_->addItem(QStringLiteral("新建命例库…"));
  collection_->setCurrentIndex(chosen >= 0 && chosen < collections.size() ? chosen : 0);
  recast();
}

RecordDialog::RecordDialog(QWidget* parent, const ChartRecord& record, const QString& collection,
                           const calendar::CastOptions& options)
    : RecordDialog(parent, options) {
  setWindowTitle(QStringLiteral("编辑命例 — ") + toQString(record[kNameField]));
  editing_ = true;
  stored_ = record;
  collection_->addItem(collection);
  collection_->setEnabled(false);
  fillFrom(record);
  // A stored chart that agrees with its birth is cast again as the birth
  // changes; one that does not was not cast from it, and is kept unless the
  // user says otherwise.
  keepChart_->setChecked(!storedBirthRead_ || normalizedChart(toQString(record[kChartField])) !=
                                                  normalizedChart(toQString(castFields()[0])));
  recast();
}

QWidget* RecordDialog::buildBirthPage(const calendar::CastOptions& options) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  name_ = named(new QLineEdit, "编辑_姓名");
  gender_ = named(new QComboBox, "组合框_性别");
  gender_->addItems({QStringLiteral("男"), QStringLiteral("女")});
  birth_ = named(new QDateTimeEdit, "编辑_阳历生日");
  birth_->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  birth_->setDateTimeRange(QDateTime(QDate(calendar::kFirstCastYear, 1, 1), QTime(0, 0)),
                           QDateTime(QDate(calendar::kLastCastYear, 12, 31), QTime(23, 59)));
  birth_->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(kNoonHour, 0)));
  birth_->setCalendarPopup(true);
  timeUnknown_ = named(new QCheckBox(QStringLiteral("时间不详")), "选择框_时间不详");
  storedBirth_ = named(new QLabel, "标签_原阳历生日");
  storedBirth_->hide();
  auto* birthRow = new QHBoxLayout;
  birthRow->addWidget(birth_, 1);
  birthRow->addWidget(timeUnknown_);

  ziHour_ = named(new QComboBox, "组合框_子时");
  ziHour_->addItems(
      {QStringLiteral("23:00 换日（晚子时算次日）"), QStringLiteral("0:00 换日（晚子时算当日）")});
  ziHour_->setCurrentIndex(options.ziHourDay == calendar::ZiHourDay::NextDayFromMidnight ? 1 : 0);
  summerTime_ = named(new QCheckBox(QStringLiteral("扣除夏令时（1986—1991 年）")), "选择框_夏令时");
  summerTime_->setChecked(options.clock.summerTime);
  trueSolarTime_ = named(new QCheckBox(QStringLiteral("真太阳时，东经")), "选择框_真太阳时");
  longitude_ = named(new QDoubleSpinBox, "编辑_经度");
  longitude_->setRange(-180, 180);
  longitude_->setDecimals(2);
  longitude_->setSuffix(QStringLiteral("°"));
  trueSolarTime_->setChecked(options.clock.longitude.has_value());
  longitude_->setValue(options.clock.longitude.value_or(kBeijingLongitude));
  longitude_->setEnabled(trueSolarTime_->isChecked());
  auto* solarRow = new QHBoxLayout;
  solarRow->addWidget(trueSolarTime_);
  solarRow->addWidget(longitude_, 1);

  chart_ = named(new QLabel, "标签_八字");
  lunar_ = named(new QLabel, "标签_农历");
  nearTerm_ = named(new QLabel, "标签_节气");
  nearTerm_->setWordWrap(true);
  keepChart_ = named(new QCheckBox(QStringLiteral("保留原八字")), "选择框_保留原八字");
  QFont large = chart_->font();
  large.setPixelSize(18);
  chart_->setFont(large);

  form->addRow(QStringLiteral("姓名："), name_);
  form->addRow(QStringLiteral("性别："), gender_);
  form->addRow(QStringLiteral("阳历生日："), birthRow);
  form->addRow(QString(), storedBirth_);
  form->addRow(QStringLiteral("子时："), ziHour_);
  form->addRow(QString(), summerTime_);
  form->addRow(QString(), solarRow);
  form->addRow(QStringLiteral("八字："), chart_);
  form->addRow(QStringLiteral("农历："), lunar_);
  form->addRow(QString(), nearTerm_);
  form->addRow(QString(), keepChart_);

  const auto birthChanged = [this] {
    birthTouched_ = true;
    storedBirth_->hide();
    recast();
  };
  connect(birth_, &QDateTimeEdit::dateTimeChanged, this, birthChanged);
  connect(timeUnknown_, &QCheckBox::toggled, this, [this, birthChanged](bool unknown) {
    birth_->setDisplayFormat(unknown ? QStringLiteral("yyyy-MM-dd")
                                     : QStringLiteral("yyyy-MM-dd HH:mm"));
    birthChanged();
  });
  for (QCheckBox* box : {summerTime_, trueSolarTime_, keepChart_}) {
    connect(box, &QCheckBox::toggled, this, [this] {
      longitude_->setEnabled(trueSolarTime_->isChecked());
      recast();
    });
  }
  connect(ziHour_, &QComboBox::currentIndexChanged, this, [this] { recast(); });
  connect(longitude_, &QDoubleSpinBox::valueChanged, this, [this] { recast(); });
  return page;
}

QWidget* RecordDialog::buildFieldsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  for (int k = kFirstOtherField; k < kFieldCount; ++k) {
    const QString title = toQString(ColumnTitles[k]);
    const QString name = QStringLiteral("编辑_") + title;
    if (k == kResumeField) {
      resume_ = new QPlainTextEdit;
      resume_->setObjectName(name);
      resume_->setTabChangesFocus(true);
      resume_->setFixedHeight(60);
      form->addRow(title + QStringLiteral("："), resume_);
      continue;
    }
    fields_[k] = new QLineEdit;
    fields_[k]->setObjectName(name);
    form->addRow(title + QStringLiteral("："), fields_[k]);
  }
  return page;
}

// A 阳历生日 that reads as a date-time, or as a date alone ("时间不详"),
// fills the birth; any other text is kept as it stands unless the user sets
// the birth anew.
void RecordDialog::fillFrom(const ChartRecord& record) {
  name_->setText(toQString(record[kNameField]));
  const QString gender = toQString(record[kGenderField]);
  if (gender_->findText(gender) < 0) gender_->addItem(gender);
  gender_->setCurrentText(gender);
  for (int k = kFirstOtherField; k < kFieldCount; ++k) {
    if (k == kResumeField) {
      resume_->setPlainText(toQString(record[k]));
    } else {
      fields_[k]->setText(toQString(record[k]));
    }
  }
  const calendar::DateTimeReading reading = calendar::readDateTime(record[kBirthField]);
  const QDate dateOnly =
      QDate::fromString(toQString(record[kBirthField]).trimmed(), QStringLiteral("yyyy-MM-dd"));
  const QSignalBlocker blockBirth(birth_);
  const QSignalBlocker blockUnknown(timeUnknown_);
  if (reading.ok) {
    const calendar::CivilDateTime& t = reading.value;
    birth_->setDateTime(QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute)));
  } else if (dateOnly.isValid() && dateOnly.year() >= calendar::kFirstCastYear &&
             dateOnly.year() <= calendar::kLastCastYear) {
    timeUnknown_->setChecked(true);
    birth_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    birth_->setDateTime(QDateTime(dateOnly, QTime(kNoonHour, 0)));
  } else {
    storedBirthRead_ = false;
    storedBirth_->setText(QStringLiteral("原阳历生日“%1”无法识别，不改动它就原样保留。")
                              .arg(toQString(record[kBirthField])));
    storedBirth_->show();
  }
}

bool RecordDialog::birthKnown() const { return !editing_ || birthTouched_ || storedBirthRead_; }

calendar::CivilDateTime RecordDialog::birth() const {
  const QDateTime shown = birth_->dateTime();
  calendar::CivilDateTime t;
  t.year = shown.date().year();
  t.month = shown.date().month();
  t.day = shown.date().day();
  t.hour = timeUnknown_->isChecked() ? kNoonHour : shown.time().hour();
  t.minute = timeUnknown_->isChecked() ? 0 : shown.time().minute();
  return t;
}

calendar::CastOptions RecordDialog::castOptions() const {
  calendar::CastOptions options;
  options.ziHourDay = ziHour_->currentIndex() == 1 ? calendar::ZiHourDay::NextDayFromMidnight
                                                   : calendar::ZiHourDay::NextDayFrom23;
  options.clock.summerTime = summerTime_->isChecked();
  if (trueSolarTime_->isChecked()) options.clock.longitude = longitude_->value();
  return options;
}

std::array<std::string, 3> RecordDialog::castFields() const {
  calendar::ChartCaster caster(castOptions());
  const calendar::CastChart cast = caster.cast(birth());
  const std::string chart = timeUnknown_->isChecked() ? toGbk(threePillars(cast.pillars))
                                                      : calendar::chartText(cast.pillars);
  return {chart, calendar::lunarDateText(cast.lunarDate), calendar::leapMarkText(cast.lunarDate)};
}

void RecordDialog::recast() {
  problem_->clear();
  if (keepChart_->isChecked() || !birthKnown()) {
    chart_->setText(toQString(stored_[kChartField]) + QStringLiteral("（原八字）"));
    lunar_->setText(toQString(stored_[kLunarBirthField]) + toQString(stored_[kLeapMonthField]));
    nearTerm_->clear();
    return;
  }
  const std::array<std::string, 3> cast = castFields();
  chart_->setText(toQString(cast[0]));
  lunar_->setText(toQString(cast[1]));
  calendar::ChartCaster caster(castOptions());
  const calendar::NearestMonthTerm term = calendar::nearestMonthTerm(
      calendar::correctedClock(birth(), castOptions().clock), caster.terms());
  const QString termName = toQString(calendar::termName(term.index));
  if (timeUnknown_->isChecked()) {
    nearTerm_->setText(
        term.seconds <= calendar::kSecondsPerDay / 2
            ? QStringLiteral("当天交节气“%1”，时间不详时月柱未必如上。").arg(termName)
            : QString());
  } else {
    const auto minutes = static_cast<int>(std::lround(static_cast<double>(term.seconds) / 60));
    nearTerm_->setText(
        minutes <= kNearTermMinutes
            ? QStringLiteral("出生时刻距节气“%1”仅 %2 分钟：时间稍有出入，月柱就会不同。")
                  .arg(termName)
                  .arg(minutes)
            : QString());
  }
}

ChartRecord RecordDialog::record() const {
  ChartRecord record = stored_;
  record[kNameField] = toGbk(name_->text().trimmed());
  record[kGenderField] = toGbk(gender_->currentText());
  for (int k = kFirstOtherField; k < kFieldCount; ++k) {
    record[k] = toGbk(k == kResumeField ? resume_->toPlainText() : fields_[k]->text());
  }
  if (!birthKnown()) return record;  // the unreadable birth and its chart stay
  const calendar::CivilDateTime t = birth();
  record[kBirthField] =
      toGbk(timeUnknown_->isChecked() ? datePart(t) : toQString(calendar::dateTimeText(t)));
  if (!keepChart_->isChecked()) {
    const std::array<std::string, 3> cast = castFields();
    record[kChartField] = cast[0];
    record[kLunarBirthField] = cast[1];
    record[kLeapMonthField] = cast[2];
  }
  return record;
}

int RecordDialog::chosenCollection() const {
  if (editing_) return 0;
  const int chosen = collection_->currentIndex();
  return chosen == collection_->count() - 1 ? -1 : chosen;
}

void RecordDialog::save() {
  if (name_->text().trimmed().isEmpty()) {
    problem_->setText(QStringLiteral("请填写姓名。"));
    name_->setFocus();
    return;
  }
  emit saveRequested();
}

}  // namespace bazi::ui
