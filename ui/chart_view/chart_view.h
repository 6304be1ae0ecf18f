#pragma once
// The window 命盘: one chart laid out as a practitioner reads it. The four
// pillars with stems, branches and hidden stems, each character in its
// element's colour with the element written beside it and its ten god, and
// each pillar's 纳音 and shensha; the elements and ten gods counted as small
// bars; the growth stages and the relations between the pillars
// (chart_relations_section.h); all 26 fields of the record; a button 复制 that copies the whole
// view as text; and 编辑…, 打印… and 导出PDF…, which the window carries out.
// Under the pillars a line says which polarity the branches' ten gods follow
// and marks the branches the box 亥子巳午阴阳置换 changes (chart_sheet.h);
// the view has the box too, starting as the window's stood, and ticking it
// reads the view (and what it prints) the other way, the window's box
// untouched.
// A chart text that cannot be read shows the fields with a plain note
// instead of pillars; a chart that disagrees with the one cast from the
// record's 阳历生日 says so at the top, as bazi-db check would. Esc and
// Ctrl+W close it. It opens wide enough for the four pillars side by side,
// or at the size a user last gave a view.
//
// The view is a snapshot: it keeps its own copy of the record and of the
// reading, so a later load or query does not change an open view.

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/chart_caster.h"
#include "chart_view/chart_sheet.h"
#include "reading/chart_reading.h"
#include "reading/luck_reading.h"
#include "records/chart_record.h"
#include "records/collection.h"

class QCheckBox;
class QGridLayout;
class QScrollArea;

namespace bazi::ui {

class ChartView;

// What a chart view says of the record's 八字 against its 阳历生日 (cast on
// Beijing time, the day changing at 23:00): that they disagree, and every
// chart a birth near a 节 or the turn of a 时辰 may have (within 15 minutes).
struct BirthNote {
  QString mismatch;    // empty when the 八字 is the one the birth casts
  QString candidates;  // empty when the birth is clear of every boundary
  bool empty() const { return mismatch.isEmpty() && candidates.isEmpty(); }
  // Both, a line each, as 复制 gives them.
  QString text() const;
};

// What the buttons of a view ask of the window.
class ChartViewActions {
 public:
  virtual ~ChartViewActions() = default;
  virtual void editRecord(const RecordOrigin& origin) = 0;
  virtual void printChart(const ChartView& view) = 0;
  virtual void exportChartPdf(const ChartView& view) = 0;
};

class ChartView : public QWidget {
  Q_OBJECT

 public:
  // The sheet of the view's record read under a state of the swap box.
  using SheetReader = std::function<ChartSheet(bool yinYangSwap)>;

  // `birthNote`: what the view says of the chart against the record's birth;
  // empty when there is nothing to say. `origin` is where the record is
  // stored, when the window may edit it. Without `reread` the view's box is
  // disabled.
  explicit ChartView(ChartSheet sheet, BirthNote birthNote = {},
                     std::optional<RecordOrigin> origin = {}, ChartViewActions* actions = nullptr,
                     SheetReader reread = {});

  // What 复制 puts on the clipboard.
  QString text() const;
  const ChartSheet& sheet() const { return sheet_; }
  const ChartRecord& record() const { return sheet_.record; }
  const ChartReading& reading() const { return sheet_.reading; }
  // The sections 大运 and 流年事件; none when the sheet has no luck read.
  const LuckReading* luck() const { return sheet_.luck ? &*sheet_.luck : nullptr; }
  // Reads the view under `yinYangSwap`, as its box does.
  void setYinYangSwap(bool yinYangSwap);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QWidget* buildContent();
  QWidget* buildPillars();
  QWidget* buildCounts();
  QWidget* buildFields();
  void addCountRows(QGridLayout& grid, int& row, const QString& title,
                    const std::vector<ReadCount>& counts, bool coloured);

  QWidget* buildButtons(std::optional<RecordOrigin> origin, ChartViewActions* actions);

  QSize firstSize() const;

  ChartSheet sheet_;
  const BirthNote birthNote_;
  SheetReader reread_;
  QScrollArea* scroll_ = nullptr;
  QCheckBox* swapBox_ = nullptr;
  QSize openedAt_;  // the size it opened at; another one at close is the user's
};

// The note of `record`; empty when the chart agrees with a birth clear of
// every boundary, or the birth does not read.
BirthNote birthNoteOf(const ChartRecord& record, calendar::ChartCaster& caster);

// The open views of a window: several may be open at once, none is modal,
// and all close with the window that opened them and go when it goes (their
// buttons call on the window). A chart of four stem-branch pairs is read
// from what the calculator said of each pillar shape, asked once per state
// of the swap box and kept while the calculator stays the same; any other
// chart text is decomposed into the one analysis state.
class ChartViews {
 public:
  ChartViews();
  ~ChartViews();
  ChartViews(const ChartViews&) = delete;
  ChartViews& operator=(const ChartViews&) = delete;

  // The buttons of every view ask these.
  void setActions(ChartViewActions* actions) { actions_ = actions; }

  // Opens the view of `record`, with its birth `details`. `entry` is its
  // entry in the chart index when the index covers it (nullptr otherwise:
  // the chart text is read again).
  ChartView* open(const ChartRecord& record, const IndexedChart* entry, ChartAnalysis& analysis,
                  PillarCalculator& calculator, bool yinYangSwap,
                  std::optional<RecordOrigin> origin = {}, const BirthDetails& details = {});
  // The sheet a view of `record` shows, its 大运 included.
  ChartSheet sheet(const ChartRecord& record, const IndexedChart* entry, ChartAnalysis& analysis,
                   PillarCalculator& calculator, bool yinYangSwap);
  // The open view that is the active window, if any.
  const ChartView* activeView() const;
  void closeAll();

 private:
  const PillarShapes& shapes(PillarCalculator& calculator, bool yinYangSwap);
  ChartReading read(const ChartRecord& record, const IndexedChart* entry, ChartAnalysis& analysis,
                    PillarCalculator& calculator, bool yinYangSwap);

  std::vector<QPointer<ChartView>> views_;
  ChartViewActions* actions_ = nullptr;
  std::array<std::unique_ptr<const PillarShapes>, 2> shapes_;  // [yinYangSwap]
  std::unique_ptr<calendar::ChartCaster> caster_;              // made at the first view
  const PillarCalculator* shapesCalculator_ = nullptr;         // the one that answered shapes_
};

}  // namespace bazi::ui
