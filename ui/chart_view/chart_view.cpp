/*
 * Lays out one chart sheet as a scrollable window with a row of buttons under it. The constructor
 * builds the content from the sheet and the birth note, then the buttons, then picks a size.
 * Ticking the view's box calls setYinYangSwap, which gets a whole new sheet from reread_ and
 * rebuilds the content in place. ChartViews tracks the open views, keeps one PillarShapes per box
 * state for the calculator last used, and makes each sheet by reading the chart under both states.
 * birthNoteOf compares the record's chart with the one cast from its solar birth date.
 */
#include "chart_view/chart_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "app/window_settings.h"
#include "calendar/birth_check.h"
#include "calendar/birth_notes.h"
#include "calendar/birth_text.h"
#include "chart_view/chart_relations_section.h"
#include "chart_view/chart_view_luck.h"
#include "chart_view/chart_view_text.h"
#include "chart_view/element_colours.h"
#include "ports/qt_text.h"
#include "widgets/long_text.h"

namespace bazi::ui {
namespace {

// The most a count can reach: eight characters on the chart, twelve slots of
// hidden stems.
constexpr int kChartScale = 8;
// CountBar clamps a count at its scale, so a count above these fills the whole bar instead of
// overflowing it.
constexpr int kHiddenScale = 12;

// Height before it is capped at nine tenths of the screen in firstSize; the width comes from the
// content.
constexpr int kFirstHeight = 760;
// One key is shared by every view: the constructor reads the remembered size under it and
// closeEvent writes it.
constexpr const char* kViewSizeKey = "chartView";

// A count drawn as a short filled bar.
class CountBar : public QWidget {
 public:
  // The size is fixed, so bars of different counts line up in their grid column.
  CountBar(int count, int scale, QColor colour) : count_(count), scale_(scale), colour_(colour) {
    setFixedSize(72, 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xee, 0xee, 0xee));
    // Integer share of the width: a count of 3 on scale 8 fills 72*3/8 = 27 pixels, and a count of
    // 9 is clamped to 8 and fills all 72.
    const int filled = width() * std::min(count_, scale_) / scale_;
    painter.fillRect(QRect(0, 0, filled, height()), colour_);
  }

 private:
  int count_;
  int scale_;
  QColor colour_;
};

// Every cell gets an object name built from its place and pillar title, so each can be told apart
// by name.
QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

// The font size, the element's colour (as WindowText) and centring are set on the label itself, so
// one call styles every character, element and hidden-stem label alike.
QLabel* coloured(QLabel* label, const QString& element, int pixelSize) {
  QFont font = label->font();
  font.setPixelSize(pixelSize);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, elementColour(element));
  label->setPalette(palette);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// A stem or branch: the character large in its colour, the element under it.
QWidget* characterCell(const QString& place, const QString& pillar, const ReadCharacter& c) {
  auto* cell = new QWidget;
  auto* lines = new QVBoxLayout(cell);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  // The element text serves twice: as the key for the colour and as the small second line.
  const QString element = toQString(c.element);
  // Named "天干_" or "地支_" plus the pillar title; the element line below gets "天干五行_" or "地支五行_"
  // plus the title.
  lines->addWidget(
      coloured(namedLabel(place + QLatin1Char('_') + pillar, toQString(c.character)), element, 28));
  lines->addWidget(
      coloured(namedLabel(place + QStringLiteral("五行_") + pillar, element), element, 12));
  return cell;
}

// A branch's ten god, marked where the swap box changes it, with what it is
// the other way as the tooltip.
QLabel* branchTenGodLabel(const ChartSheet& sheet, int p, const QString& pillar) {
  auto* tenGod = namedLabel(QStringLiteral("地支十神_") + pillar, branchTenGodShown(sheet, p));
  tenGod->setAlignment(Qt::AlignCenter);
  if (branchTenGodSwaps(sheet, p)) {
    // The tooltip names the other state of the box. With it ticked the text reads "when unticked
    // it is X"; unticked, "once ticked it becomes X". X is the other reading's ten god for this
    // pillar.
    tenGod->setToolTip((sheet.yinYangSwap ? QStringLiteral("不勾选“亥子巳午阴阳置换”时为 ")
                                          : QStringLiteral("勾选“亥子巳午阴阳置换”后为 ")) +
                       toQString(sheet.otherBranchTenGods[static_cast<size_t>(p)]));
  }
  return tenGod;
}

QWidget* hiddenStemsCell(const QString& pillar, const std::vector<ReadCharacter>& stems) {
  auto* cell = new QWidget;
  auto* lines = new QVBoxLayout(cell);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  // Labels are numbered from 1, e.g. "藏干_<title>_1", in the order the reading lists the stems.
  for (size_t k = 0; k < stems.size(); ++k) {
    const QString name = QStringLiteral("藏干_%1_%2").arg(pillar).arg(k + 1);
    lines->addWidget(
        coloured(namedLabel(name, characterText(stems[k], true)), toQString(stems[k].element), 13));
  }
  // The stretch keeps the stems at the top of the cell when pillars hold different numbers of
  // hidden stems.
  lines->addStretch();
  return cell;
}

QLabel* rowTitle(const QString& title) {
  auto* label = new QLabel(title);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

}  // namespace

// "阳历生日", column 2 of a record.
constexpr int kSolarBirthColumn = 2;

QString BirthNote::text() const {
  // When one part is empty, plain concatenation gives the other part alone, with no stray newline.
  // Only when both are present are they joined by a newline.
  if (mismatch.isEmpty() || candidates.isEmpty()) return mismatch + candidates;
  return mismatch + QLatin1Char('\n') + candidates;
}

BirthNote birthNoteOf(const ChartRecord& record, calendar::ChartCaster& caster) {
  const calendar::BirthCheck check =
      calendar::checkAgainstBirth(caster, record[kSolarBirthColumn], record[kChartField]);
  // A record whose birth does not give a check gets an empty note. The view then shows neither
  // warning, and text() adds no prefix.
  if (check.outcome == calendar::BirthCheck::Outcome::NoBirth) return {};
  BirthNote note;
  // The candidates are worked out whenever the birth reads, at minute precision, whether or not
  // the chart agrees.
  note.candidates = toQString(calendar::candidatesNote(
      caster, calendar::readBirthText(record[kSolarBirthColumn]), calendar::TimePrecision::Minute));
  // Any outcome other than Agrees (and NoBirth, returned above) counts as a disagreement and gets
  // the red warning with the cast chart.
  if (check.outcome != calendar::BirthCheck::Outcome::Agrees) {
    note.mismatch = QStringLiteral("注意：八字与阳历生日不符。按阳历生日（北京时间）排得 %1。")
                        .arg(toQString(check.castChart));
  }
  return note;
}

ChartView::ChartView(ChartSheet sheet, BirthNote birthNote, std::optional<RecordOrigin> origin,
                     ChartViewActions* actions, SheetReader reread)
    : sheet_(std::move(sheet)), birthNote_(std::move(birthNote)), reread_(std::move(reread)) {
  setObjectName(QStringLiteral("ChartView"));
  setAttribute(Qt::WA_DeleteOnClose);
  // Field 0, trimmed, names the window; when it is empty the title is just 命盘.
  const QString name = shownFieldText(sheet_.record[0]).trimmed();
  setWindowTitle(name.isEmpty() ? QStringLiteral("命盘") : QStringLiteral("命盘 — ") + name);
  // Set on the view, so child labels inherit the 12-pixel size unless they set their own.
  QFont font = this->font();
  font.setPixelSize(12);
  setFont(font);

  scroll_ = new QScrollArea;
  scroll_->setWidget(buildContent());
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(scroll_);
  outer->addWidget(buildButtons(origin, actions));
  // Must come after the layout and the scroll content exist, since firstSize measures both.
  const QSize kept = rememberedSize(QString::fromUtf8(kViewSizeKey));
  // Kept so closeEvent can tell whether the user resized the view.
  openedAt_ = kept.isValid() ? kept : firstSize();
  resize(openedAt_);
  // Each sequence closes the view; with WA_DeleteOnClose set above, closing also deletes it.
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close),
                                   QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }
}

QWidget* ChartView::buildContent() {
  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  const ChartRecord& record = sheet_.record;
  // Fields 0, 1 and 2, separated by two spaces; empty fields still leave their separators.
  auto* heading =
      namedLabel(QStringLiteral("标题"), shownFieldText(record[0]) + QStringLiteral("  ") +
                                             shownFieldText(record[1]) + QStringLiteral("  ") +
                                             shownFieldText(record[2]));
  QFont bold = heading->font();
  bold.setPixelSize(16);
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  // The details line appears only when birthDetailsLine gives text for this sheet's details.
  if (const QString details = birthDetailsLine(sheet_.details); !details.isEmpty()) {
    auto* line = namedLabel(QStringLiteral("出生资料"), details);
    line->setWordWrap(true);
    column->addWidget(line);
  }
  if (!birthNote_.mismatch.isEmpty()) {
    auto* note = namedLabel(QStringLiteral("八字不符"), birthNote_.mismatch);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a01010;"));
    column->addWidget(note);
  }
  if (!birthNote_.candidates.isEmpty()) {
    auto* note = namedLabel(QStringLiteral("交界八字"), birthNote_.candidates);
    note->setWordWrap(true);
    column->addWidget(note);
  }
  // An unreadable chart replaces the pillars, counts and relations with a note. The luck sections
  // and the record's fields are still shown.
  if (sheet_.reading.readable) {
    column->addWidget(buildPillars());
    column->addWidget(buildCounts());
    column->addWidget(chartRelationsSection(sheet_.reading));
  } else {
    auto* note = namedLabel(QStringLiteral("无法排盘"), unreadableChartNote());
    note->setWordWrap(true);
    column->addWidget(note);
  }
  // With a luck reading, the 大运 and event sections always appear; the 流年 grid appears only when
  // there are years to list.
  if (const LuckReading* read = luck()) {
    column->addWidget(buildLuckSection(*read));
    if (!read->years.empty()) column->addWidget(buildYearsSection(*read));
    column->addWidget(buildEventsSection(*read));
  }
  column->addWidget(buildFields());
  column->addStretch();
  return content;
}

// Wide enough for the four pillars and every section beside each other, as
// high as the screen allows.
QSize ChartView::firstSize() const {
  // The outer margins and the scroll bar's width are added to the content's width so a vertical
  // scroll bar does not push the content into a horizontal one. On a 1000×800 available screen the
  // cap is 900×720, so the 760 height becomes 720.
  const int sides = layout()->contentsMargins().left() + layout()->contentsMargins().right();
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  QSize wanted(scroll_->widget()->sizeHint().width() + bar + sides, kFirstHeight);
  if (const QScreen* shownOn = screen()) {
    wanted = wanted.boundedTo(shownOn->availableGeometry().size() * 9 / 10);
  }
  return wanted;
}

void ChartView::setYinYangSwap(bool yinYangSwap) {
  // A view without reread_ cannot change, and asking for the state already shown does nothing.
  if (!reread_ || yinYangSwap == sheet_.yinYangSwap) return;
  // The whole sheet is replaced; birthNote_ stays as it was at opening.
  sheet_ = reread_(yinYangSwap);
  // setWidget deletes the old content, so the position is read first. adjustSize gives the new
  // content its size, and so the scroll bar its range, before the old value is set back; setValue
  // clamps to the range.
  const int scrolled = scroll_->verticalScrollBar()->value();
  scroll_->setWidget(buildContent());
  scroll_->widget()->adjustSize();
  scroll_->verticalScrollBar()->setValue(scrolled);
  // When called from outside the box, this brings the box into line without its toggled signal
  // calling this method again.
  const QSignalBlocker quiet(swapBox_);
  swapBox_->setChecked(sheet_.yinYangSwap);
}

// A size the user gave a view is the size of the next one.
void ChartView::closeEvent(QCloseEvent* event) {
  // Only a size the user changed, and not a maximized or full-screen one, becomes the next view's
  // size.
  if (size() != openedAt_ && !isMaximized() && !isFullScreen()) {
    rememberSize(QString::fromUtf8(kViewSizeKey), size());
  }
  QWidget::closeEvent(event);
}

QWidget* ChartView::buildButtons(std::optional<RecordOrigin> origin, ChartViewActions* actions) {
  auto* row = new QWidget;
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  swapBox_ = new QCheckBox(QStringLiteral("亥子巳午阴阳置换"));
  swapBox_->setObjectName(QStringLiteral("选择框_阴阳置换"));
  swapBox_->setChecked(sheet_.yinYangSwap);
  // The box works only when the view can reread and the chart reads.
  swapBox_->setEnabled(static_cast<bool>(reread_) && sheet_.reading.readable);
  swapBox_->setToolTip(QStringLiteral("只改本命盘的地支十神，不改查询条件"));
  connect(swapBox_, &QCheckBox::toggled, this, &ChartView::setYinYangSwap);
  buttons->addWidget(swapBox_);
  buttons->addStretch();
  // Buttons follow the stretch, so they sit at the right of the row after the box.
  const auto add = [buttons](const char* name, const QString& caption) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QString::fromUtf8(name));
    buttons->addWidget(button);
    return button;
  };
  QPushButton* edit = add("按钮_编辑", QStringLiteral("编辑…"));
  QPushButton* print = add("按钮_打印", QStringLiteral("打印…"));
  QPushButton* pdf = add("按钮_导出PDF", QStringLiteral("导出PDF…"));
  QPushButton* copy = add("按钮_复制", QStringLiteral("复制"));
  // Copies the same text that text() gives: the birth note first, then the sheet.
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(text()); });
  // A record the window cannot write back (a match of an earlier state of
  // the collection, a file not read whole) is only shown.
  edit->setEnabled(actions != nullptr && origin.has_value());
  // Without actions every button except 复制 is disabled and left unconnected by the early return
  // below.
  print->setEnabled(actions != nullptr);
  pdf->setEnabled(actions != nullptr);
  if (actions == nullptr) return row;
  if (origin) {
    // The origin is captured by value, so the button still edits that record after the sheet is
    // reread.
    connect(edit, &QPushButton::clicked, this,
            [actions, origin = *origin] { actions->editRecord(origin); });
  }
  connect(print, &QPushButton::clicked, this, [this, actions] { actions->printChart(*this); });
  connect(pdf, &QPushButton::clicked, this, [this, actions] { actions->exportChartPdf(*this); });
  return row;
}

QString ChartView::text() const {
  const QString text = chartViewText(sheet_);
  // The birth note's lines, then one newline, then the sheet's text.
  return birthNote_.empty() ? text : birthNote_.text() + QLatin1Char('\n') + text;
}

QWidget* ChartView::buildPillars() {
  // Row 0 holds the pillar titles, rows 1–6 the stem ten god, stem, branch, hidden stems, 纳音 and
  // 神煞, and row 7 the polarity note; column 0 holds the row titles and columns 1–4 the pillars.
  auto* box = new QGroupBox(QStringLiteral("四柱"));
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(18);
  const QStringList pillars = pillarTitles();
  grid->addWidget(rowTitle(QStringLiteral("十神")), 1, 0);
  grid->addWidget(rowTitle(QStringLiteral("天干")), 2, 0);
  grid->addWidget(rowTitle(QStringLiteral("地支")), 3, 0);
  grid->addWidget(rowTitle(QStringLiteral("藏干")), 4, 0, Qt::AlignRight | Qt::AlignTop);
  grid->addWidget(rowTitle(QStringLiteral("纳音")), 5, 0);
  grid->addWidget(rowTitle(QStringLiteral("神煞")), 6, 0, Qt::AlignRight | Qt::AlignTop);
  const ChartReading& reading = sheet_.reading;
  for (int p = 0; p < 4; ++p) {
    const ReadPillar& pillar = reading.pillars[p];
    auto* title = new QLabel(pillars[p]);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, p + 1);
    // A pillar past pillarCount (with a count of 3, the hour) gets one label spanning rows 1–6
    // instead of its cells.
    if (p >= reading.pillarCount) {
      auto* unknown = namedLabel(QStringLiteral("时柱不详"), hourUnknownText());
      unknown->setAlignment(Qt::AlignCenter);
      grid->addWidget(unknown, 1, p + 1, 6, 1);
      continue;
    }
    auto* tenGod = namedLabel(QStringLiteral("十神_") + pillars[p], stemTenGodShown(reading, p));
    tenGod->setAlignment(Qt::AlignCenter);
    grid->addWidget(tenGod, 1, p + 1);
    grid->addWidget(characterCell(QStringLiteral("天干"), pillars[p], pillar.stem), 2, p + 1);
    QWidget* branch = characterCell(QStringLiteral("地支"), pillars[p], pillar.branch);
    // The branch's ten god joins the branch cell's own column, under its element, rather than a
    // grid row of its own.
    branch->layout()->addWidget(branchTenGodLabel(sheet_, p, pillars[p]));
    grid->addWidget(branch, 3, p + 1);
    grid->addWidget(hiddenStemsCell(pillars[p], pillar.hiddenStems), 4, p + 1);
    auto* naYin = namedLabel(QStringLiteral("纳音_") + pillars[p], naYinText(reading, p));
    naYin->setAlignment(Qt::AlignCenter);
    grid->addWidget(naYin, 5, p + 1);
    auto* shensha = namedLabel(QStringLiteral("神煞_") + pillars[p], shenshaText(reading, p));
    shensha->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(shensha, 6, p + 1);
  }
  auto* polarity = namedLabel(QStringLiteral("地支十神说明"), branchPolarityNote(sheet_));
  polarity->setWordWrap(true);
  polarity->setStyleSheet(QStringLiteral("color: #505050;"));
  // The note spans all five columns under the pillars.
  grid->addWidget(polarity, 7, 0, 1, 5);
  return box;
}

// Writes a header row, then one row per count: name, chart bar, chart number, hidden bar, hidden
// number. Labels are named, e.g., "五行八字_木". `row` is advanced in place, so the caller sees the row
// after the last one written.
void ChartView::addCountRows(QGridLayout& grid, int& row, const QString& title,
                             const std::vector<ReadCount>& counts, bool coloured) {
  auto* heading = new QLabel(title);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  grid.addWidget(heading, row, 0);
  grid.addWidget(new QLabel(QStringLiteral("八字")), row, 1, 1, 2);
  grid.addWidget(new QLabel(QStringLiteral("藏干")), row, 3, 1, 2);
  ++row;
  for (const ReadCount& count : counts) {
    const QString subject = toQString(count.subject);
    // Element rows take their element's colour for name and bars; ten-god rows use one grey.
    const QColor colour = coloured ? elementColour(subject) : QColor(0x60, 0x60, 0x60);
    auto* name = new QLabel(subject);
    if (coloured) {
      QPalette palette = name->palette();
      palette.setColor(QPalette::WindowText, colour);
      name->setPalette(palette);
    }
    grid.addWidget(name, row, 0);
    grid.addWidget(new CountBar(count.onChart, kChartScale, colour), row, 1);
    grid.addWidget(
        namedLabel(title + QStringLiteral("八字_") + subject, QString::number(count.onChart)), row,
        2);
    grid.addWidget(new CountBar(count.amongHidden, kHiddenScale, colour), row, 3);
    grid.addWidget(
        namedLabel(title + QStringLiteral("藏干_") + subject, QString::number(count.amongHidden)),
        row, 4);
    ++row;
  }
}

QWidget* ChartView::buildCounts() {
  auto* box = new QGroupBox(QStringLiteral("五行与十神（日主不计入十神）"));
  auto* sides = new QHBoxLayout(box);
  auto* elements = new QGridLayout;
  auto* tenGods = new QGridLayout;
  int row = 0;
  // Each grid starts at row 0. After the second call `row` is one past the last ten-god row, and
  // the element grid gets a stretching row at that index.
  addCountRows(*elements, row, QStringLiteral("五行"), sheet_.reading.elements, true);
  row = 0;
  addCountRows(*tenGods, row, QStringLiteral("十神"), sheet_.reading.tenGods, false);
  sides->addLayout(elements);
  sides->addSpacing(24);
  sides->addLayout(tenGods);
  sides->addStretch();
  elements->setRowStretch(row, 1);
  return box;
}

QWidget* ChartView::buildFields() {
  auto* box = new QGroupBox(QStringLiteral("命例资料"));
  auto* form = new QFormLayout(box);
  form->setRowWrapPolicy(QFormLayout::DontWrapRows);
  // One row per field, in field order, titled from ColumnTitles and selectable so values can be
  // copied.
  for (int k = 0; k < kFieldCount; ++k) {
    const QString title = toQString(ColumnTitles[k]);
    auto* value = namedLabel(QStringLiteral("字段_") + title, shownFieldText(sheet_.record[k]));
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(title + QStringLiteral("："), value);
  }
  return box;
}

ChartViews::ChartViews() = default;
// A view outliving its window would call on commands that are gone.
ChartViews::~ChartViews() {
  // A view already closed was deleted through WA_DeleteOnClose, so its QPointer is null and
  // deleting null does nothing.
  for (const QPointer<ChartView>& view : views_) delete view.data();
}

const PillarShapes& ChartViews::shapes(PillarCalculator& calculator, bool yinYangSwap) {
  // The cached tables belong to one calculator; a different one clears both slots so neither is
  // reused.
  if (shapesCalculator_ != &calculator) {
    for (auto& kept : shapes_) kept.reset();
    shapesCalculator_ = &calculator;
  }
  // Slot 0 is unticked and slot 1 ticked; each is built only on its first request.
  auto& kept = shapes_[yinYangSwap ? 1 : 0];
  if (!kept) kept = std::make_unique<const PillarShapes>(calculator, yinYangSwap);
  return *kept;
}

ChartSheet ChartViews::sheet(const ChartRecord& record, const IndexedChart* entry,
                             ChartAnalysis& analysis, PillarCalculator& calculator,
                             bool yinYangSwap) {
  // Both states are read so sheetOf can find the branches whose ten god the box changes. The luck
  // is read under the shown state for the current calendar year.
  ChartReading reading = read(record, entry, analysis, calculator, yinYangSwap);
  const ChartReading other = read(record, entry, analysis, calculator, !yinYangSwap);
  return sheetOf(record, std::move(reading), other,
                 readLuck(record, calculator, yinYangSwap, QDate::currentDate().year()),
                 yinYangSwap);
}

ChartReading ChartViews::read(const ChartRecord& record, const IndexedChart* entry,
                              ChartAnalysis& analysis, PillarCalculator& calculator,
                              bool yinYangSwap) {
  const PillarShapes& table = shapes(calculator, yinYangSwap);
  const std::string& gender = record[kGenderField];
  // An index entry marked indexed is read from its stored pillars; otherwise the record's chart
  // text goes through the analysis.
  return entry != nullptr && entry->indexed != 0
             ? readIndexedChart(table, calculator, entry->pillars, gender)
             : readChartText(table, analysis, calculator, record[kChartField], gender);
}

ChartView* ChartViews::open(const ChartRecord& record, const IndexedChart* entry,
                            ChartAnalysis& analysis, PillarCalculator& calculator, bool yinYangSwap,
                            std::optional<RecordOrigin> origin, const BirthDetails& details) {
  // Closed views are dropped first, so views_ holds only live ones.
  std::erase_if(views_, [](const QPointer<ChartView>& closed) { return closed.isNull(); });
  // The caster is made once and serves every later view's birth note.
  if (!caster_) caster_ = std::make_unique<calendar::ChartCaster>();
  // Read again from the text: by then a load may have replaced the index entry.
  const auto reread = [this, record, details, &analysis, &calculator](bool swapped) {
    ChartSheet again = sheet(record, nullptr, analysis, calculator, swapped);
    again.details = details;
    return again;
  };
  ChartSheet shown = sheet(record, entry, analysis, calculator, yinYangSwap);
  shown.details = details;
  // The view takes actions_ as it is now; a later setActions does not reach views already open.
  auto* view =
      new ChartView(std::move(shown), birthNoteOf(record, *caster_), origin, actions_, reread);
  views_.emplace_back(view);
  view->show();
  return view;
}

const ChartView* ChartViews::activeView() const {
  for (const QPointer<ChartView>& view : views_) {
    // When several views exist, the first open one that is the active window is returned.
    if (view && view->isActiveWindow()) return view;
  }
  return nullptr;
}

void ChartViews::closeAll() {
  // Closing each deletes it, and clearing the list leaves no stale pointers behind.
  for (const QPointer<ChartView>& view : views_) {
    if (view) view->close();
  }
  views_.clear();
}

}  // namespace bazi::ui
