#include "chart_view/chart_view.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "calendar/birth_check.h"
#include "chart_view/chart_relations_section.h"
#include "chart_view/chart_view_luck.h"
#include "chart_view/chart_view_text.h"
#include "chart_view/element_colours.h"
#include "ports/qt_text.h"

namespace bazi::ui {
namespace {

// The most a count can reach: eight characters on the chart, twelve slots of
// hidden stems.
constexpr int kChartScale = 8;
constexpr int kHiddenScale = 12;

// A count drawn as a short filled bar.
class CountBar : public QWidget {
 public:
  CountBar(int count, int scale, QColor colour) : count_(count), scale_(scale), colour_(colour) {
    setFixedSize(72, 10);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xee, 0xee, 0xee));
    const int filled = width() * std::min(count_, scale_) / scale_;
    painter.fillRect(QRect(0, 0, filled, height()), colour_);
  }

 private:
  int count_;
  int scale_;
  QColor colour_;
};

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent = nullptr) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  return label;
}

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

// A stem or branch: the character large in its colour, the element under it,
// then (for a branch) its ten god.
QWidget* characterCell(const QString& place, const QString& pillar, const ReadCharacter& c,
                       bool withTenGod) {
  auto* cell = new QWidget;
  auto* lines = new QVBoxLayout(cell);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(0);
  const QString element = toQString(c.element);
  lines->addWidget(
      coloured(namedLabel(place + QLatin1Char('_') + pillar, toQString(c.character)), element, 28));
  lines->addWidget(
      coloured(namedLabel(place + QStringLiteral("五行_") + pillar, element), element, 12));
  if (withTenGod) {
    auto* tenGod = namedLabel(place + QStringLiteral("十神_") + pillar, toQString(c.tenGod));
    tenGod->setAlignment(Qt::AlignCenter);
    lines->addWidget(tenGod);
  }
  return cell;
}

QWidget* hiddenStemsCell(const QString& pillar, const std::vector<ReadCharacter>& stems) {
  auto* cell = new QWidget;
  auto* lines = new QVBoxLayout(cell);
  lines->setContentsMargins(0, 0, 0, 0);
  lines->setSpacing(2);
  for (size_t k = 0; k < stems.size(); ++k) {
    const QString name = QStringLiteral("藏干_%1_%2").arg(pillar).arg(k + 1);
    lines->addWidget(
        coloured(namedLabel(name, characterText(stems[k], true)), toQString(stems[k].element), 13));
  }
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

QString birthNoteOf(const ChartRecord& record, calendar::ChartCaster& caster) {
  const calendar::BirthCheck check =
      calendar::checkAgainstBirth(caster, record[kSolarBirthColumn], record[kChartField]);
  if (check.outcome != calendar::BirthCheck::Outcome::Disagrees) return {};
  QString note = QStringLiteral("注意：八字与阳历生日不符。按阳历生日（北京时间）排得 %1。")
                     .arg(toQString(check.castChart));
  if (check.nearTerm) note += QStringLiteral("生时距节不到 5 分钟，历法不同，结果可能不一。");
  return note;
}

ChartView::ChartView(ChartRecord record, ChartReading reading, QString birthNote,
                     std::optional<RecordOrigin> origin, ChartViewActions* actions)
    : record_(std::move(record)), reading_(std::move(reading)), birthNote_(std::move(birthNote)) {
  setObjectName(QStringLiteral("ChartView"));
  setAttribute(Qt::WA_DeleteOnClose);
  const QString name = toQString(record_[0]).trimmed();
  setWindowTitle(name.isEmpty() ? QStringLiteral("命盘") : QStringLiteral("命盘 — ") + name);
  QFont font = this->font();
  font.setPixelSize(12);
  setFont(font);

  auto* content = new QWidget;
  auto* column = new QVBoxLayout(content);
  auto* heading = namedLabel(QStringLiteral("标题"),
                             toQString(record_[0]) + QStringLiteral("  ") + toQString(record_[1]) +
                                 QStringLiteral("  ") + toQString(record_[2]));
  QFont bold = heading->font();
  bold.setPixelSize(16);
  bold.setBold(true);
  heading->setFont(bold);
  column->addWidget(heading);
  if (!birthNote_.isEmpty()) {
    auto* note = namedLabel(QStringLiteral("八字不符"), birthNote_);
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #a01010;"));
    column->addWidget(note);
  }
  if (reading_.readable) {
    column->addWidget(buildPillars());
    column->addWidget(buildCounts());
    column->addWidget(chartRelationsSection(reading_));
  } else {
    auto* note = namedLabel(QStringLiteral("无法排盘"), unreadableChartNote());
    note->setWordWrap(true);
    column->addWidget(note);
  }
  fields_ = buildFields();
  column->addWidget(fields_);
  column->addStretch();
  column_ = column;

  auto* scroll = new QScrollArea;
  scroll->setWidget(content);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(scroll);
  outer->addWidget(buildButtons(origin, actions));
  resize(540, 760);
  for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(QKeySequence::Close),
                                   QKeySequence(Qt::CTRL | Qt::Key_W)}) {
    connect(new QShortcut(keys, this), &QShortcut::activated, this, &QWidget::close);
  }
}

QWidget* ChartView::buildButtons(std::optional<RecordOrigin> origin, ChartViewActions* actions) {
  auto* row = new QWidget;
  auto* buttons = new QHBoxLayout(row);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch();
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
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(text()); });
  // A record the window cannot write back (a match of an earlier state of
  // the collection, a file not read whole) is only shown.
  edit->setEnabled(actions != nullptr && origin.has_value());
  print->setEnabled(actions != nullptr);
  pdf->setEnabled(actions != nullptr);
  if (actions == nullptr) return row;
  if (origin) {
    connect(edit, &QPushButton::clicked, this,
            [actions, origin = *origin] { actions->editRecord(origin); });
  }
  connect(print, &QPushButton::clicked, this, [this, actions] { actions->printChart(*this); });
  connect(pdf, &QPushButton::clicked, this, [this, actions] { actions->exportChartPdf(*this); });
  return row;
}

void ChartView::showLuck(LuckReading luck) {
  const int at = column_->indexOf(fields_);
  column_->insertWidget(at, buildEventsSection(luck));
  column_->insertWidget(at, buildLuckSection(luck));
  luck_ = std::move(luck);
}

QString ChartView::text() const {
  QString text = chartViewText(record_, reading_);
  if (luck_) text += QLatin1Char('\n') + luckSectionsText(*luck_);
  return birthNote_.isEmpty() ? text : birthNote_ + QLatin1Char('\n') + text;
}

QWidget* ChartView::buildPillars() {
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
  for (int p = 0; p < 4; ++p) {
    const ReadPillar& pillar = reading_.pillars[p];
    auto* title = new QLabel(pillars[p]);
    title->setAlignment(Qt::AlignCenter);
    grid->addWidget(title, 0, p + 1);
    auto* tenGod = namedLabel(QStringLiteral("十神_") + pillars[p], stemTenGodShown(reading_, p));
    tenGod->setAlignment(Qt::AlignCenter);
    grid->addWidget(tenGod, 1, p + 1);
    grid->addWidget(characterCell(QStringLiteral("天干"), pillars[p], pillar.stem, false), 2,
                    p + 1);
    grid->addWidget(characterCell(QStringLiteral("地支"), pillars[p], pillar.branch, true), 3,
                    p + 1);
    grid->addWidget(hiddenStemsCell(pillars[p], pillar.hiddenStems), 4, p + 1);
    auto* naYin = namedLabel(QStringLiteral("纳音_") + pillars[p], naYinText(reading_, p));
    naYin->setAlignment(Qt::AlignCenter);
    grid->addWidget(naYin, 5, p + 1);
    auto* shensha = namedLabel(QStringLiteral("神煞_") + pillars[p], shenshaText(reading_, p));
    shensha->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(shensha, 6, p + 1);
  }
  return box;
}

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
  addCountRows(*elements, row, QStringLiteral("五行"), reading_.elements, true);
  row = 0;
  addCountRows(*tenGods, row, QStringLiteral("十神"), reading_.tenGods, false);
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
  for (int k = 0; k < kFieldCount; ++k) {
    const QString title = toQString(ColumnTitles[k]);
    auto* value = namedLabel(QStringLiteral("字段_") + title, toQString(record_[k]));
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(title + QStringLiteral("："), value);
  }
  return box;
}

ChartViews::ChartViews() = default;
// A view outliving its window would call on commands that are gone.
ChartViews::~ChartViews() {
  for (const QPointer<ChartView>& view : views_) delete view.data();
}

const PillarShapes& ChartViews::shapes(PillarCalculator& calculator, bool yinYangSwap) {
  if (shapesCalculator_ != &calculator) {
    for (auto& kept : shapes_) kept.reset();
    shapesCalculator_ = &calculator;
  }
  auto& kept = shapes_[yinYangSwap ? 1 : 0];
  if (!kept) kept = std::make_unique<const PillarShapes>(calculator, yinYangSwap);
  return *kept;
}

ChartReading ChartViews::read(const ChartRecord& record, const IndexedChart* entry,
                              ChartAnalysis& analysis, PillarCalculator& calculator,
                              bool yinYangSwap) {
  const PillarShapes& table = shapes(calculator, yinYangSwap);
  const std::string& gender = record[kGenderField];
  return entry != nullptr && entry->indexed != 0
             ? readIndexedChart(table, calculator, entry->pillars, gender)
             : readChartText(table, analysis, calculator, record[kChartField], gender);
}

ChartView* ChartViews::open(const ChartRecord& record, const IndexedChart* entry,
                            ChartAnalysis& analysis, PillarCalculator& calculator, bool yinYangSwap,
                            std::optional<RecordOrigin> origin) {
  std::erase_if(views_, [](const QPointer<ChartView>& closed) { return closed.isNull(); });
  if (!caster_) caster_ = std::make_unique<calendar::ChartCaster>();
  auto* view = new ChartView(record, read(record, entry, analysis, calculator, yinYangSwap),
                             birthNoteOf(record, *caster_), origin, actions_);
  view->showLuck(readLuck(record, calculator, yinYangSwap, QDate::currentDate().year()));
  views_.emplace_back(view);
  view->show();
  return view;
}

const ChartView* ChartViews::activeView() const {
  for (const QPointer<ChartView>& view : views_) {
    if (view && view->isActiveWindow()) return view;
  }
  return nullptr;
}

void ChartViews::closeAll() {
  for (const QPointer<ChartView>& view : views_) {
    if (view) view->close();
  }
  views_.clear();
}

}  // namespace bazi::ui
