#pragma once
// The window 命盘: one chart laid out as a practitioner reads it. The four
// pillars with stems, branches and hidden stems, each character in its
// element's colour with the element written beside it and its ten god, and
// each pillar's 纳音 and shensha; the elements and ten gods counted as small
// bars; the growth stages and the relations between the pillars
// (chart_relations_section.h); all 26 fields of the record; a button 复制 that copies the whole
// view as text; and 编辑…, 打印… and 导出PDF…, which the window carries out.
// A chart text that cannot be read shows the fields with a plain note
// instead of pillars; a chart that disagrees with the one cast from the
// record's 阳历生日 says so at the top, as bazi-db check would. Esc and
// Ctrl+W close it.
//
// The view is a snapshot: it keeps its own copy of the record and of the
// reading, so a later load or query does not change an open view.

#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "calendar/chart_caster.h"
#include "reading/chart_reading.h"
#include "reading/luck_reading.h"
#include "records/chart_record.h"
#include "records/collection.h"

class QGridLayout;
class QVBoxLayout;

namespace bazi::ui {

class ChartView;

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
  // `birthNote`: what the view says of the chart against the record's birth;
  // empty when there is nothing to say. `origin` is where the record is
  // stored, when the window may edit it.
  ChartView(ChartRecord record, ChartReading reading, QString birthNote = {},
            std::optional<RecordOrigin> origin = {}, ChartViewActions* actions = nullptr);

  // What 复制 puts on the clipboard.
  QString text() const;
  const ChartRecord& record() const { return record_; }
  const ChartReading& reading() const { return reading_; }
  // Adds the sections 大运 and 流年事件 above the record's fields.
  void showLuck(LuckReading luck);
  // What those sections show; none before showLuck.
  const LuckReading* luck() const { return luck_ ? &*luck_ : nullptr; }

 private:
  QWidget* buildPillars();
  QWidget* buildCounts();
  QWidget* buildFields();
  void addCountRows(QGridLayout& grid, int& row, const QString& title,
                    const std::vector<ReadCount>& counts, bool coloured);

  QWidget* buildButtons(std::optional<RecordOrigin> origin, ChartViewActions* actions);

  const ChartRecord record_;
  const ChartReading reading_;
  const QString birthNote_;
  std::optional<LuckReading> luck_;
  QVBoxLayout* column_ = nullptr;
  QWidget* fields_ = nullptr;
};

// What a chart view says when the record's 八字 disagrees with the chart cast
// from its 阳历生日 (Beijing time, the day changing at 23:00); empty when it
// agrees or the birth does not read.
QString birthNoteOf(const ChartRecord& record, calendar::ChartCaster& caster);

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

  // Opens the view of `record`. `entry` is its entry in the chart index when
  // the index covers it (nullptr otherwise: the chart text is read again).
  ChartView* open(const ChartRecord& record, const IndexedChart* entry, ChartAnalysis& analysis,
                  PillarCalculator& calculator, bool yinYangSwap,
                  std::optional<RecordOrigin> origin = {});
  // The reading a view of `record` shows.
  ChartReading read(const ChartRecord& record, const IndexedChart* entry, ChartAnalysis& analysis,
                    PillarCalculator& calculator, bool yinYangSwap);
  // The open view that is the active window, if any.
  const ChartView* activeView() const;
  void closeAll();

 private:
  const PillarShapes& shapes(PillarCalculator& calculator, bool yinYangSwap);

  std::vector<QPointer<ChartView>> views_;
  ChartViewActions* actions_ = nullptr;
  std::array<std::unique_ptr<const PillarShapes>, 2> shapes_;  // [yinYangSwap]
  std::unique_ptr<calendar::ChartCaster> caster_;              // made at the first view
  const PillarCalculator* shapesCalculator_ = nullptr;         // the one that answered shapes_
};

}  // namespace bazi::ui
