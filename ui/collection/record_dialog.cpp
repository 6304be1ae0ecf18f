/*
 * A modal dialog for one record, built by a shared constructor (two pages, a collection box, a
 * warning label and the buttons) and finished by one of two others: one for a new record, with a
 * list of collections and a last item for a new one, and one for an edit, which fills in the
 * stored record. Typing a birth runs readBirth, which parses it into reading_ and then runs
 * recast; every other clock setting runs recast directly, which shows the chart, lunar date, clock
 * note and candidates from a fresh ChartCaster, or the stored chart when it is kept. Save checks
 * problem() and emits saveRequested; record(), details() and chosenCollection() give what the
 * dialog holds.
 */
#include "collection/record_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/birth_notes.h"
#include "calendar/lunar_date.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// Positions in ChartRecord. Fields from kFirstOtherField up to kFieldCount fill the second page,
// where kResumeField gets a plain text box and the others get a line each.
constexpr int kNameField = 0;
constexpr int kLunarBirthField = 3;
constexpr int kLeapMonthField = 4;
constexpr int kResumeField = 23;
// The first field of the second page: 籍贯.
constexpr int kFirstOtherField = 6;
// The places a search box offers at once.
constexpr size_t kPlacesOffered = 15;

// The chart with its blanks gone, for comparing.
QString normalizedChart(const QString& chart) {
  return chart.simplified().remove(QLatin1Char(' ')).remove(QStringLiteral("　"));
}

template <typename Widget>
Widget* named(Widget* widget, const char* name) {
  widget->setObjectName(QString::fromUtf8(name));
  return widget;
}

// A warning in red; any other text in the dialog's own colour.
void setColour(QLabel& label, bool warning) {
  // Normal text goes back to a default palette rather than having the red taken out.
  if (!warning) {
    label.setPalette(QPalette());
    return;
  }
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, QColor(0xb0, 0x20, 0x20));
  label.setPalette(palette);
}

QString degreesText(double degrees) { return QString::number(degrees, 'f', 2); }

// A zone of the list is chosen as its item, so that choosing another item
// later changes the text; a zone the list lacks is kept as typed.
void showZone(QComboBox& zones, const QString& zone) {
  const int item = zones.findText(zone);
  if (item >= 0) {
    zones.setCurrentIndex(item);
  } else {
    zones.setEditText(zone);
  }
}

}  // namespace

RecordDialog::RecordDialog(QWidget* parent, const calendar::CastOptions& options,
                           BirthSources sources)
    : QDialog(parent), sources_(sources) {
  setObjectName(QStringLiteral("命例对话框"));
  setWindowModality(Qt::WindowModal);
  auto* pages = named(new QTabWidget, "选项卡_命例");
  pages->addTab(buildBirthPage(options), QStringLiteral("出生"));
  pages->addTab(buildFieldsPage(), QStringLiteral("其他资料"));

  collection_ = named(new QComboBox, "组合框_命例库");
  problem_ = named(new QLabel, "标签_提示");
  problem_->setWordWrap(true);
  setColour(*problem_, true);
  auto* buttons = new QDialogButtonBox;
  QPushButton* save = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
  save->setObjectName(QStringLiteral("按钮_保存"));
  save->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("按钮_取消"));
  // Save is wired to save(), not accept(), so the dialog stays open when problem() finds something
  // and closing is left to whoever answers saveRequested.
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
  resize(560, 640);
}

RecordDialog::RecordDialog(QWidget* parent, const QStringList& collections, int chosen,
                           const calendar::CastOptions& options, BirthSources sources)
    : RecordDialog(parent, options, sources) {
  setWindowTitle(QStringLiteral("新建命例"));
  keepChart_->hide();
  collection_->addItems(collections);
  collection_->addItem(QStringLiteral("新建命例库…"));
  // A `chosen` out of range falls back to the first collection: with three collections, -1 or 5
  // gives 0. The added 新建命例库… item, at index `collections.size()`, is never chosen here.
  collection_->setCurrentIndex(chosen >= 0 && chosen < collections.size() ? chosen : 0);
  // Run once so that the empty birth shows its hint and the chart labels are set.
  readBirth();
}

RecordDialog::RecordDialog(QWidget* parent, const ChartRecord& record, const BirthDetails& details,
                           const QString& collection, const calendar::CastOptions& options,
                           BirthSources sources)
    : RecordDialog(parent, options, sources) {
  setWindowTitle(QStringLiteral("编辑命例 — ") + toQString(record[kNameField]));
  // editing_ and stored_ are set before fillFrom, because its readBirth asks keepsStoredBirth, and
  // recast shows stored_ when the chart is kept.
  editing_ = true;
  stored_ = record;
  collection_->addItem(collection);
  collection_->setEnabled(false);
  fillFrom(record, details);
  // A stored chart that agrees with its birth is cast again as the birth
  // changes; one that does not was not cast from it, and is kept unless the
  // user says otherwise.
  const std::optional<std::array<std::string, 3>> cast = castFields();
  // Checked when nothing can be cast or the stored chart differs from the cast one once blanks are
  // gone. The explicit recast then follows, since setChecked emits toggled only when the state
  // actually changes.
  keepChart_->setChecked(!cast || normalizedChart(toQString(record[kChartField])) !=
                                      normalizedChart(toQString((*cast)[0])));
  recast();
}

QWidget* RecordDialog::buildBirthPage(const calendar::CastOptions& options) {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  name_ = named(new QLineEdit, "编辑_姓名");
  gender_ = named(new QComboBox, "组合框_性别");
  gender_->addItems({QStringLiteral("男"), QStringLiteral("女")});

  birth_ = named(new QLineEdit, "编辑_阳历生日");
  birth_->setPlaceholderText(QStringLiteral("如 1988-03-15 10:30；时间不详只填日期"));
  understood_ = named(new QLabel, "标签_识别");
  understood_->setWordWrap(true);
  precision_ = named(new QComboBox, "组合框_时间精度");
  // Index 0 is 未填 and the texts follow from 1; precision() reads these indices, and the grades
  // below sit one place after their SourceGrades entry.
  precision_->addItem(QStringLiteral("未填"));
  for (const std::string_view text : PrecisionTexts) precision_->addItem(toQString(text));
  grade_ = named(new QComboBox, "组合框_资料来源");
  grade_->addItem(QStringLiteral("未填"));
  for (int k = 0; k < static_cast<int>(SourceGrades.size()); ++k) {
    grade_->addItem(toQString(gradeShown(k)));
  }
  auto* gradeTitle = new QLabel(QStringLiteral("资料来源："));
  auto* sureRow = new QHBoxLayout;
  sureRow->addWidget(precision_);
  sureRow->addSpacing(12);
  sureRow->addWidget(gradeTitle);
  sureRow->addWidget(grade_, 1);
  sureRow->addStretch();

  place_ = named(new QLineEdit, "编辑_出生地");
  place_->setPlaceholderText(QStringLiteral("输入地名查找，如 广州、香港、纽约"));
  placeNames_ = new QStringListModel(this);
  placeSearch_ = new QCompleter(placeNames_, this);
  // The completer's model holds only what searchPlaces found, so it shows those names as they are,
  // without filtering them by prefix.
  placeSearch_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  placeSearch_->setMaxVisibleItems(static_cast<int>(kPlacesOffered));
  place_->setCompleter(placeSearch_);
  longitude_ = named(new QLineEdit, "编辑_经度");
  latitude_ = named(new QLineEdit, "编辑_纬度");
  longitude_->setPlaceholderText(QStringLiteral("东经为正，西经为负"));
  latitude_->setPlaceholderText(QStringLiteral("北纬为正"));
  auto* degreesRow = new QHBoxLayout;
  degreesRow->addWidget(longitude_, 1);
  degreesRow->addWidget(new QLabel(QStringLiteral("纬度：")));
  degreesRow->addWidget(latitude_, 1);
  zone_ = named(new QComboBox, "组合框_时区");
  // Typed zones are not added to the list. Item 0, 北京时间, stands for no zone: zone() gives an empty
  // string for it.
  zone_->setEditable(true);
  zone_->setInsertPolicy(QComboBox::NoInsert);
  zone_->addItem(QStringLiteral("北京时间"));
  if (sources_.places != nullptr) {
    for (const std::string& zone : sources_.places->zones()) {
      zone_->addItem(QString::fromStdString(zone));
    }
  }

  ziHour_ = named(new QComboBox, "组合框_子时");
  ziHour_->addItems(
      {QStringLiteral("23:00 换日（晚子时算次日）"), QStringLiteral("0:00 换日（晚子时算当日）")});
  // Index 1 is midnight and index 0 is 23:00, the same mapping castOptions reads back.
  ziHour_->setCurrentIndex(options.ziHourDay == calendar::ZiHourDay::NextDayFromMidnight ? 1 : 0);
  summerTime_ =
      named(new QCheckBox(QStringLiteral("扣除夏令时（北京时间 1986—1991 年）")), "选择框_夏令时");
  summerTime_->setChecked(options.clock.summerTime);
  trueSolarTime_ =
      named(new QCheckBox(QStringLiteral("按出生地经度排真太阳时")), "选择框_真太阳时");
  trueSolarTime_->setChecked(options.clock.longitude.has_value());

  chart_ = named(new QLabel, "标签_八字");
  clock_ = named(new QLabel, "标签_时钟");
  clock_->setWordWrap(true);
  lunar_ = named(new QLabel, "标签_农历");
  candidates_ = named(new QLabel, "标签_候选八字");
  candidates_->setWordWrap(true);
  keepChart_ = named(new QCheckBox(QStringLiteral("保留原八字")), "选择框_保留原八字");
  QFont large = chart_->font();
  large.setPixelSize(18);
  chart_->setFont(large);

  form->addRow(QStringLiteral("姓名："), name_);
  form->addRow(QStringLiteral("性别："), gender_);
  form->addRow(QStringLiteral("阳历生日："), birth_);
  form->addRow(QString(), understood_);
  form->addRow(QStringLiteral("时间精度："), sureRow);
  form->addRow(QStringLiteral("出生地："), place_);
  form->addRow(QStringLiteral("经度："), degreesRow);
  form->addRow(QStringLiteral("时区："), zone_);
  form->addRow(QStringLiteral("子时："), ziHour_);
  form->addRow(QString(), summerTime_);
  form->addRow(QString(), trueSolarTime_);
  form->addRow(QStringLiteral("八字："), chart_);
  form->addRow(QStringLiteral("排盘时间："), clock_);
  form->addRow(QStringLiteral("农历："), lunar_);
  form->addRow(QString(), candidates_);
  form->addRow(QString(), keepChart_);

  // Only textEdited starts a search, so the setText in pickPlace and fillFrom does not search
  // again; every other setting recasts the chart.
  connect(birth_, &QLineEdit::textChanged, this, [this] { readBirth(); });
  connect(place_, &QLineEdit::textEdited, this, &RecordDialog::searchPlaces);
  connect(placeSearch_, qOverload<const QModelIndex&>(&QCompleter::activated), this,
          [this](const QModelIndex& index) { pickPlace(index.row()); });
  for (QLineEdit* edit : {longitude_, latitude_}) {
    connect(edit, &QLineEdit::textChanged, this, [this] { recast(); });
  }
  connect(zone_, &QComboBox::currentTextChanged, this, [this] { recast(); });
  for (QCheckBox* box : {summerTime_, trueSolarTime_, keepChart_}) {
    connect(box, &QCheckBox::toggled, this, [this] { recast(); });
  }
  for (QComboBox* box : {ziHour_, precision_}) {
    connect(box, &QComboBox::currentIndexChanged, this, [this] { recast(); });
  }
  return page;
}

QWidget* RecordDialog::buildFieldsPage() {
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  // fields_ gets an edit only for these field numbers other than kResumeField; other entries are
  // not set here.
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

void RecordDialog::fillFrom(const ChartRecord& record, const BirthDetails& details) {
  name_->setText(toQString(record[kNameField]));
  const QString gender = toQString(record[kGenderField]);
  // A stored gender that is not in the list is added, so its text is kept as it was.
  if (gender_->findText(gender) < 0) gender_->addItem(gender);
  gender_->setCurrentText(gender);
  for (int k = kFirstOtherField; k < kFieldCount; ++k) {
    if (k == kResumeField) {
      resume_->setPlainText(toQString(record[k]));
    } else {
      fields_[k]->setText(toQString(record[k]));
    }
  }
  // The zone's signals stay blocked until fillFrom returns, so changing it does not recast by
  // itself; the degree fields are not blocked.
  const QSignalBlocker blockZone(zone_);
  place_->setText(toQString(details[kPlaceDetail]));
  longitude_->setText(toQString(details[kLongitudeDetail]));
  latitude_->setText(toQString(details[kLatitudeDetail]));
  if (!details[kZoneDetail].empty()) showZone(*zone_, toQString(details[kZoneDetail]));
  const int precision = precision_->findText(toQString(details[kPrecisionDetail]));
  // Text found at index 0 (未填) or not found at all both give 未填.
  precision_->setCurrentIndex(precision > 0 ? precision : 0);
  const std::optional<int> grade = gradeNamed(details[kGradeDetail]);
  grade_->setCurrentIndex(grade ? *grade + 1 : 0);
  storedBirth_ = toQString(record[kBirthField]);
  // The birth is set without signals and read once afterwards, after storedBirth_ has been set, so
  // keepsStoredBirth compares against the stored text.
  const QSignalBlocker blockBirth(birth_);
  birth_->setText(storedBirth_);
  readBirth();
}

void RecordDialog::readBirth() {
  const QString typed = birth_->text();
  reading_ = calendar::readBirthText(toGbk(typed));
  // Four cases: a readable birth, with a note when there is no time; an unreadable stored birth
  // left untouched while editing, in red; an empty field, with the formats in normal colour; and
  // any other problem, in red.
  if (reading_.ok()) {
    understood_->setText(toQString(calendar::understoodText(reading_)) +
                         (reading_.hasTime() ? QString() : QStringLiteral("（时间不详，排三柱）")));
    setColour(*understood_, false);
  } else if (keepsStoredBirth()) {
    understood_->setText(
        QStringLiteral("原阳历生日“%1”无法识别，不改动它就原样保留。").arg(storedBirth_));
    setColour(*understood_, true);
  } else if (reading_.problem == calendar::BirthProblem::Empty) {
    understood_->setText(
        QStringLiteral("可填 1988-03-15 10:30、1988/3/15、1988年3月15日10时30分、"
                       "198803151030 等"));
    setColour(*understood_, false);
  } else {
    understood_->setText(toQString(calendar::problemText(reading_)));
    setColour(*understood_, true);
  }
  recast();
}

bool RecordDialog::keepsStoredBirth() const {
  // True only while editing, with an unreadable birth whose text is still exactly the stored one.
  return editing_ && !reading_.ok() && birth_->text() == storedBirth_;
}

void RecordDialog::searchPlaces(const QString& typed) {
  // found_ and the list of names are filled row for row, so pickPlace can use the completer's row
  // as an index into found_. Blank input or no place list empties both.
  found_.clear();
  QStringList names;
  if (sources_.places != nullptr && !typed.trimmed().isEmpty()) {
    found_ = sources_.places->search(toGbk(typed), kPlacesOffered);
    for (const places::Place* place : found_) names << toQString(place->name);
  }
  placeNames_->setStringList(names);
  if (!names.isEmpty()) placeSearch_->complete();
}

void RecordDialog::pickPlace(int found) {
  // A row outside found_ is ignored.
  if (found < 0 || static_cast<size_t>(found) >= found_.size()) return;
  const places::Place& place = *found_[static_cast<size_t>(found)];
  place_->setText(toQString(place.name));
  // The zone is set without its own signal; the final recast sees place, degrees and zone
  // together.
  const QSignalBlocker blockZone(zone_);
  longitude_->setText(degreesText(place.longitude));
  latitude_->setText(degreesText(place.latitude));
  showZone(*zone_, QString::fromStdString(place.zone));
  recast();
}

std::string RecordDialog::zone() const {
  const QString shown = zone_->currentText().trimmed();
  // A blank entry, or item 0, gives the empty zone.
  if (shown.isEmpty() || shown == zone_->itemText(0)) return {};
  return shown.toStdString();
}

std::optional<double> RecordDialog::longitude() const {
  return readDegrees(longitude_->text().toStdString(), kLongitudeLimit);
}

calendar::TimePrecision RecordDialog::precision() const {
  // Indices 0 (未填) and 1 both give Minute; 2, 3 and 4 give Quarter, Shichen and Unknown.
  switch (precision_->currentIndex()) {
    case 2:
      return calendar::TimePrecision::Quarter;
    case 3:
      return calendar::TimePrecision::Shichen;
    case 4:
      return calendar::TimePrecision::Unknown;
    default:
      return calendar::TimePrecision::Minute;
  }
}

calendar::CastOptions RecordDialog::castOptions() const {
  calendar::CastOptions options;
  options.ziHourDay = ziHour_->currentIndex() == 1 ? calendar::ZiHourDay::NextDayFromMidnight
                                                   : calendar::ZiHourDay::NextDayFrom23;
  options.clock.zone = zone();
  // Summer time applies only without a zone, matching recast, which enables the box only then. The
  // longitude is set only for true solar time and stays empty when it cannot be read.
  options.clock.summerTime = options.clock.zone.empty() && summerTime_->isChecked();
  if (trueSolarTime_->isChecked()) options.clock.longitude = longitude();
  return options;
}

std::optional<std::array<std::string, 3>> RecordDialog::castFields() const {
  calendar::ChartCaster caster(castOptions(), sources_.zones);
  const std::optional<calendar::CastChart> cast = caster.cast(reading_);
  if (!cast) return std::nullopt;
  // The three texts go to kChartField, kLunarBirthField and kLeapMonthField in record(); there is
  // nothing when the caster cannot cast this reading.
  return std::array<std::string, 3>{cast->text(), calendar::lunarDateText(cast->lunarDate),
                                    calendar::leapMarkText(cast->lunarDate)};
}

void RecordDialog::recast() {
  problem_->clear();
  summerTime_->setEnabled(zone().empty());
  setColour(*clock_, false);
  candidates_->clear();
  // A kept chart, or a kept stored birth, shows the stored chart and lunar date instead of
  // casting.
  if (keepChart_->isChecked() || keepsStoredBirth()) {
    chart_->setText(toQString(stored_[kChartField]) + QStringLiteral("（原八字）"));
    lunar_->setText(toQString(stored_[kLunarBirthField]) + toQString(stored_[kLeapMonthField]));
    clock_->clear();
    return;
  }
  chart_->clear();
  lunar_->clear();
  clock_->clear();
  // An unreadable birth leaves the labels empty, and readBirth has already said why.
  if (!reading_.ok()) return;
  calendar::ChartCaster caster(castOptions(), sources_.zones);
  if (!caster.knowsClock()) {
    clock_->setText(
        QStringLiteral("时区“%1”不在系统的时区数据库中").arg(QString::fromStdString(zone())));
    setColour(*clock_, true);
    return;
  }
  // Reached only with a readable birth and a clock the caster knows.
  const calendar::CastChart cast = *caster.cast(reading_);
  chart_->setText(toQString(cast.text()));
  lunar_->setText(toQString(calendar::lunarDateText(cast.lunarDate)));
  QString clock = toQString(calendar::clockNote(cast, caster));
  if (trueSolarTime_->isChecked() && !longitude()) {
    clock += QStringLiteral("（真太阳时须填经度）");
  }
  clock_->setText(clock);
  candidates_->setText(toQString(calendar::candidatesNote(caster, reading_, precision())));
}

ChartRecord RecordDialog::record() const {
  // Starts from stored_, so whatever the dialog does not set (a kept chart, a kept birth) is
  // carried over; a new record starts from an empty stored_.
  ChartRecord record = stored_;
  record[kNameField] = toGbk(name_->text().trimmed());
  record[kGenderField] = toGbk(gender_->currentText());
  for (int k = kFirstOtherField; k < kFieldCount; ++k) {
    record[k] = toGbk(k == kResumeField ? resume_->toPlainText() : fields_[k]->text());
  }
  if (!reading_.ok()) return record;  // the unreadable birth and its chart stay
  // A birth left as it was keeps its text; one typed is kept as read.
  if (!editing_ || birth_->text() != storedBirth_) {
    record[kBirthField] = calendar::storedBirthText(reading_);
  }
  const std::optional<std::array<std::string, 3>> cast = castFields();
  if (!keepChart_->isChecked() && cast) {
    record[kChartField] = (*cast)[0];
    record[kLunarBirthField] = (*cast)[1];
    record[kLeapMonthField] = (*cast)[2];
  }
  return record;
}

BirthDetails RecordDialog::details() const {
  BirthDetails details;
  details[kPlaceDetail] = toGbk(place_->text());
  details[kLongitudeDetail] = toGbk(longitude_->text());
  details[kLatitudeDetail] = toGbk(latitude_->text());
  details[kZoneDetail] = zone();
  // Precision is stored as the chosen text and the grade as its code; 未填 leaves both out.
  if (precision_->currentIndex() > 0) details[kPrecisionDetail] = toGbk(precision_->currentText());
  if (grade_->currentIndex() > 0) {
    details[kGradeDetail] = SourceGrades[static_cast<size_t>(grade_->currentIndex() - 1)].code;
  }
  return normalizedDetails(details);
}

int RecordDialog::chosenCollection() const {
  // While editing the answer is 0. The last item means a new collection and gives -1: with two
  // collections, index 2 gives -1.
  if (editing_) return 0;
  const int chosen = collection_->currentIndex();
  return chosen == collection_->count() - 1 ? -1 : chosen;
}

QString RecordDialog::problem(QWidget*& focus) const {
  // Checks run in order and the first failure wins, setting the focus. Empty degree fields pass;
  // only filled ones that cannot be read are refused.
  if (name_->text().trimmed().isEmpty()) {
    focus = name_;
    return QStringLiteral("请填写姓名。");
  }
  if (!reading_.ok() && !keepsStoredBirth()) {
    focus = birth_;
    return QStringLiteral("阳历生日无法保存：") + toQString(calendar::problemText(reading_)) +
           QStringLiteral("。");
  }
  if (!longitude_->text().trimmed().isEmpty() && !longitude()) {
    focus = longitude_;
    return QStringLiteral("经度须是 -180 到 180 之间的度数，东经为正，如 116.40。");
  }
  if (!latitude_->text().trimmed().isEmpty() &&
      !readDegrees(latitude_->text().toStdString(), kLatitudeLimit)) {
    focus = latitude_;
    return QStringLiteral("纬度须是 -90 到 90 之间的度数，北纬为正，如 39.90。");
  }
  // The same knowsClock test recast uses, so a zone marked in red there also stops the save.
  if (!calendar::ChartCaster(castOptions(), sources_.zones).knowsClock()) {
    focus = zone_;
    return QStringLiteral("时区“%1”不在系统的时区数据库中，请从列表中选取，如 Asia/Hong_Kong。")
        .arg(QString::fromStdString(zone()));
  }
  return {};
}

void RecordDialog::save() {
  QWidget* focus = nullptr;
  const QString why = problem(focus);
  if (!why.isEmpty()) {
    problem_->setText(why);
    if (focus != nullptr) focus->setFocus();
    return;
  }
  emit saveRequested();
}

}  // namespace bazi::ui
