// The window comes back exactly where and as large as it was left, run after
// run, under a real window manager that frames it; and never off the screen.
// Meant for an X server with a window manager (under_x_server.sh
// --window-manager); elsewhere it skips.

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "window_harness.h"

using namespace bazi;
using namespace bazi::ui::test;

namespace {

// Shown, framed by the window manager, and settled at its place.
bool waitUntilFramed(QWidget& window) {
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  if (!QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 5000)) {
    return false;
  }
  QTest::qWait(200);  // the manager's last moves and the configure events they cause
  return true;
}

QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

}  // namespace

class WindowPlaceTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      QSKIP("needs an X server with a window manager (tests/ui/under_x_server.sh)");
    }
  }

  void closeAndReopenKeepsPlaceAndSize() {
    QRect left;
    {
      WindowHarness first;
      QVERIFY(waitUntilFramed(first.window()));
      first.window().move(120, 90);
      first.window().resizeOuter({1000, 600});
      QTest::qWait(300);
      left = first.window().frameGeometry();
      first.window().close();
    }
    for (int run = 1; run <= 5; ++run) {
      WindowHarness again(KeptSettings::FromEarlierWindow);
      QVERIFY(waitUntilFramed(again.window()));
      QCOMPARE(again.window().frameGeometry(), left);
      again.window().close();
    }
  }

  void aFreshStartIsFramedAtTheLayoutsSize() {
    WindowHarness fresh;
    QVERIFY(waitUntilFramed(fresh.window()));
    const QSize outer = fresh.window().outerSize();
    QVERIFY2(qAbs(outer.width() - 951) <= 12 && qAbs(outer.height() - 534) <= 40,
             qPrintable(QStringLiteral("%1 x %2").arg(outer.width()).arg(outer.height())));
  }

  void aWindowLeftTallerThanTheScreenComesBackOnIt() {
    {
      WindowHarness first;
      QVERIFY(waitUntilFramed(first.window()));
      first.window().move(available().left() + 40, available().top());
      first.window().resize(first.window().width(), available().height() + 300);
      QTest::qWait(300);
      first.window().close();
    }
    WindowHarness again(KeptSettings::FromEarlierWindow);
    QVERIFY(waitUntilFramed(again.window()));
    // The manager settles the frame in its own time, more slowly on a busy machine.
    const bool onScreen =
        QTest::qWaitFor([&] { return available().contains(again.window().frameGeometry()); }, 3000);
    const QRect frame = again.window().frameGeometry();
    QVERIFY2(onScreen, qPrintable(QStringLiteral("%1,%2 %3x%4")
                                      .arg(frame.x())
                                      .arg(frame.y())
                                      .arg(frame.width())
                                      .arg(frame.height())));
  }
};

QTEST_MAIN(WindowPlaceTest)
#include "window_place_test.moc"
