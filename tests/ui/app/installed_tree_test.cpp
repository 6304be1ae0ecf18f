// A program that runs from the bin folder of an installed tree finds its
// pages and sample databases in the tree's shared data; one that runs from a
// build or a portable copy finds them beside itself.

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "app/bundled_pages.h"
#include "ports/qt_ports.h"
#include "ports/qt_text.h"

using namespace bazi;
using namespace bazi::ui;

namespace {

QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// A prefix with the folders a test asks for, relative to it.
class Tree {
 public:
  explicit Tree(const QStringList& folders) {
    for (const QString& folder : folders) QDir(root_.path()).mkpath(folder);
  }
  QString path(const QString& relative) const {
    return QDir::cleanPath(root_.path() + QLatin1Char('/') + relative);
  }
  QString bin() const { return path(s(BAZI_TEST_BINDIR)); }
  QString data(const char* below) const {
    return path(s(BAZI_TEST_DATADIR) + QLatin1Char('/') + s(below));
  }

 private:
  QTemporaryDir root_;
};

}  // namespace

class InstalledTreeTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  void recordsFacts_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("samples");  // relative to the tree; empty: none
    const QString bin = s(BAZI_TEST_BINDIR);
    const QString shared = s(BAZI_TEST_DATADIR) + s("/记录");
    QTest::newRow("installed") << QStringList{bin, shared} << shared;
    QTest::newRow("a build without shared data") << QStringList{bin, bin + s("/记录")} << QString();
    QTest::newRow("shared data without samples")
        << QStringList{bin, s(BAZI_TEST_DATADIR) + s("/pages")} << QString();
  }
  void recordsFacts() {
    QFETCH(QStringList, folders);
    QFETCH(QString, samples);
    const Tree tree(folders);
    const RecordsHomeFacts facts = recordsHomeFacts(tree.bin());
    QCOMPARE(fromNativePath(facts.programFolder), tree.bin());
    QCOMPARE(fromNativePath(facts.installedSamples),
             samples.isEmpty() ? QString() : tree.path(samples));
    QCOMPARE(fromNativePath(facts.userDataFolder),
             QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    QVERIFY(!facts.userDataFolder.empty());
  }

  void pages_data() {
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");  // relative to the tree
    const QString bin = s(BAZI_TEST_BINDIR);
    const QString shared = s(BAZI_TEST_DATADIR) + s("/pages");
    QTest::newRow("beside the program") << QStringList{bin + s("/pages")} << bin + s("/pages");
    QTest::newRow("installed") << QStringList{bin, shared} << shared;
    QTest::newRow("beside wins over installed")
        << QStringList{bin + s("/pages"), shared} << bin + s("/pages");
    QTest::newRow("neither: beside, as before") << QStringList{bin} << bin + s("/pages");
  }
  void pages() {
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    const Tree tree(folders);
    QCOMPARE(pagesFolder(tree.bin()), tree.path(expected));
    const BundledPages bundled(toNativePath(tree.bin()));
    QCOMPARE(bundled.page(pages::kUserGuide),
             QUrl::fromLocalFile(tree.path(expected) + s("/user-guide.html")));
  }
};

QTEST_MAIN(InstalledTreeTest)
#include "installed_tree_test.moc"
