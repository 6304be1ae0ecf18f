// The units of the window (a header and its source are one unit) include one
// another one way only: no unit reaches itself through the includes, directly
// or around, so each can be read, built and tested without the ones above it.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// "app/main_window" for ui/app/main_window.cpp and .h.
using Unit = QString;

QMap<Unit, QSet<Unit>> includeGraph(const QString& root) {
  QMap<Unit, QSet<Unit>> graph;
  const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\\.h\""),
                                   QRegularExpression::MultilineOption);
  QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    const QString path = files.next();
    const QString relative = QDir(root).relativeFilePath(path);
    const Unit unit = relative.left(relative.lastIndexOf(QLatin1Char('.')));
    graph[unit];
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = include.globalMatch(text); match.hasNext();) {
      const Unit included = match.next().captured(1);
      if (included != unit && QFileInfo::exists(root + QLatin1Char('/') + included + ".h")) {
        graph[unit].insert(included);
      }
    }
  }
  return graph;
}

// A circle through `unit`, as the units on it; empty when there is none.
// Depth first, marking units done once every path from them is known.
QStringList circleFrom(const Unit& unit, const QMap<Unit, QSet<Unit>>& graph, QStringList& path,
                       QSet<Unit>& done) {
  if (path.contains(unit)) return path.mid(path.indexOf(unit)) << unit;
  if (done.contains(unit)) return {};
  path << unit;
  for (const Unit& next : graph.value(unit)) {
    const QStringList circle = circleFrom(next, graph, path, done);
    if (!circle.isEmpty()) return circle;
  }
  path.removeLast();
  done.insert(unit);
  return {};
}

}  // namespace

class IncludeGraphTest : public QObject {
  Q_OBJECT

 private slots:
  void theWindowsUnitsIncludeOneWayOnly() {
    const QMap<Unit, QSet<Unit>> graph = includeGraph(QStringLiteral(BAZI_UI_SOURCE_DIR));
    QVERIFY(graph.contains(QStringLiteral("app/main_window")));
    QSet<Unit> done;
    for (auto it = graph.begin(); it != graph.end(); ++it) {
      QStringList path;
      const QStringList circle = circleFrom(it.key(), graph, path, done);
      QVERIFY2(circle.isEmpty(), qPrintable(circle.join(QStringLiteral(" -> "))));
    }
  }

  // The check itself finds a circle where there is one.
  void aCircleIsFound() {
    const QMap<Unit, QSet<Unit>> graph = {{QStringLiteral("a"), {QStringLiteral("b")}},
                                          {QStringLiteral("b"), {QStringLiteral("c")}},
                                          {QStringLiteral("c"), {QStringLiteral("a")}}};
    QStringList path;
    QSet<Unit> done;
    QCOMPARE(circleFrom(QStringLiteral("a"), graph, path, done),
             QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                          QStringLiteral("a")}));
  }
};

QTEST_GUILESS_MAIN(IncludeGraphTest)
#include "include_graph_test.moc"
