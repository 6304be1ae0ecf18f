// The command line of bazi-query: files to load, Qt's own options passed
// on, --help and --version answered without a display, anything else
// refused with exit 2.

#include "app/command_line.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "install_layout.h"

using namespace bazi;
using namespace bazi::ui;

namespace {

// Builds a QString from UTF-8 bytes so that literals with Chinese file names compare as text.
QString s(const char* utf8) { return QString::fromUtf8(utf8); }

// Builds argv as the program receives it, with the program name first. argv is filled only after
// kept is complete, because growing kept could move short strings and leave earlier c_str pointers
// dangling.
CommandLine read(const QStringList& words) {
  std::vector<std::string> kept{"bazi-query"};
  for (const QString& word : words) kept.push_back(word.toStdString());
  std::vector<const char*> argv;
  for (const std::string& word : kept) argv.push_back(word.c_str());
  return readCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Converts std::string results to a QStringList so QCOMPARE can print both sides on failure.
QStringList listed(const std::vector<std::string>& words) {
  QStringList list;
  for (const std::string& word : words) list << QString::fromStdString(word);
  return list;
}

// Counts its calls and always answers "chosen.edb". This shows whether a load came from the
// command line or from the dialog.
class FakeDialog : public FileChooser {
 public:
  std::vector<std::string> chooseFiles(std::string_view, const std::string&) override {
    ++calls;
    return {"chosen.edb"};
  }
  int calls = 0;
};

}  // namespace

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // The toolkit column leaves out the program name, which readsTheWords puts in front. An empty
  // mistake means the line was accepted.
  void readsTheWords_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("toolkit");
    QTest::addColumn<QString>("mistake");
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{} << QString();
    QTest::newRow("files") << QStringList{s("甲.edb"), s("/tmp/乙.edb")}
                           << QStringList{s("甲.edb"), s("/tmp/乙.edb")} << QStringList{}
                           << QString();
    // "-platform" takes the next word as its value, and "-reverse" stands alone. The file between
    // them is still taken as a file, so options and files may be mixed.
    QTest::newRow("Qt's options") << QStringList{s("-platform"), s("offscreen"), s("a.edb"),
                                                 s("-reverse")}
                                  << QStringList{s("a.edb")}
                                  << QStringList{s("-platform"), s("offscreen"), s("-reverse")}
                                  << QString();
    // After "--", every word is a file, even "--help".
    QTest::newRow("a file named like an option")
        << QStringList{s("--"), s("--help")} << QStringList{s("--help")} << QStringList{}
        << QString();
    // A mistake does not drop the files read before it. "a.edb" is still listed alongside the
    // message.
    QTest::newRow("unknown option")
        << QStringList{s("a.edb"), s("--bogus")} << QStringList{s("a.edb")} << QStringList{}
        << s("unknown option --bogus");
    // The expected message spells the escape byte as the four characters \x1b, so the raw control
    // byte never reaches the message.
    QTest::newRow("an escape in it") << QStringList{s("-\x1b[2J")} << QStringList{} << QStringList{}
                                     << s("unknown option -\\x1b[2J");
    QTest::newRow("a value missing")
        << QStringList{s("-style")} << QStringList{} << QStringList{} << s("-style needs a value");
  }
  void readsTheWords() {
    QFETCH(QStringList, words);
    QFETCH(QStringList, files);
    QFETCH(QStringList, toolkit);
    QFETCH(QString, mistake);
    const CommandLine line = read(words);
    QCOMPARE(listed(line.files), files);
    // Qt's options keep their order, after the program name that read() put first.
    QCOMPARE(listed(line.toolkit), QStringList{s("bazi-query")} + toolkit);
    QCOMPARE(QString::fromStdString(line.mistake), mistake);
  }

  // No display is needed to answer, and nothing opens or is written.
  void answersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("says");
    QTest::newRow("--help") << QStringList{s("--help")} << 0 << s("usage: bazi-query [FILE.edb");
    QTest::newRow("-h") << QStringList{s("-h")} << 0 << s("usage: bazi-query [FILE.edb");
    // The version answer is "bazi-query " followed by install::kVersion, so it tracks the
    // installed version string.
    QTest::newRow("--version") << QStringList{s("--version")} << 0
                               << s("bazi-query ") + QString::fromUtf8(install::kVersion);
    QTest::newRow("unknown") << QStringList{s("--bogus"), s("a.edb")} << 2
                             << s("bazi-query: unknown option --bogus");
    // A mistake outweighs --help: the run exits 2 and names the wrong option, not the usage
    // answer.
    QTest::newRow("help with a mistake")
        << QStringList{s("--help"), s("-x")} << 2 << s("unknown option -x");
  }
  void answersWithoutADisplay() {
    QFETCH(QStringList, words);
    QFETCH(int, exitCode);
    QFETCH(QString, says);
    // The empty temporary folder is the working directory, so the isEmpty check at the end catches
    // any file the program writes.
    QTemporaryDir here;
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Without these variables there is no display to reach and no platform chosen, so an answer
    // must come before any window is made.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
      environment.remove(s(name));
    }
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(here.path());
    // The program is started from the folder of this test's own executable.
    program.start(QCoreApplication::applicationDirPath() + s("/bazi-query"), words);
    // Waits up to 30 seconds, so a program that waits for a display fails the test instead of
    // hanging it.
    QVERIFY(program.waitForFinished(30000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), exitCode);
    // Exit 0 answers go to standard output and refusals to standard error, so the stream read
    // depends on the expected code.
    const QString out = QString::fromUtf8(exitCode == 0 ? program.readAllStandardOutput()
                                                        : program.readAllStandardError());
    QVERIFY2(out.contains(says), qPrintable(out));
    QVERIFY(QDir(here.path()).isEmpty());
  }

  // The files of the command line make the first load, made absolute; the
  // dialog makes the next.
  void theFilesMakeTheFirstLoad() {
    FakeDialog dialog;
    // The first chooseFiles call returns the command-line files without consulting the dialog.
    // "甲.edb" is made absolute against the current directory, and "/tmp/乙.edb" is kept as given.
    const auto chooser = firstLoadOf({"甲.edb", "/tmp/乙.edb"}, dialog);
    const std::vector<std::string> first = chooser->chooseFiles("", "");
    QCOMPARE(listed(first),
             (QStringList{QDir::current().absoluteFilePath(s("甲.edb")), s("/tmp/乙.edb")}));
    QCOMPARE(dialog.calls, 0);
    QCOMPARE(listed(chooser->chooseFiles("", "")), QStringList{s("chosen.edb")});
    QCOMPARE(dialog.calls, 1);
  }
};

// Only a core application is made. This suffices because the tests here parse words and start a
// separate process, and draw no widgets.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
