// Every reason the engine gives reaches the user in the window's own words:
// a refused change, a file that is no spreadsheet, a row that was not
// imported. The engine's English (for the command line) never shows.

#include <sqlite3.h>
#include <unistd.h>

#include <QRegularExpression>
#include <QSet>
#include <QtTest>
#include <cerrno>
#include <filesystem>

#include "chart_import.h"
#include "collection/edit_messages.h"
#include "collection/import_report.h"
#include "db_test_support.h"
#include "edb_editor.h"
#include "edb_engine.h"
#include "records/load.h"
#include "text/gbk_codec.h"

namespace bazi::ui {
namespace {

// Every wording function below gets this file name; it holds no Latin letters, so it can never put
// an English word into the shown text.
const QString kFileName = QStringLiteral("命例");

// The words of four letters or more in the engine's English; a file name's
// suffix ("-journal") is a name, not a word.
QSet<QString> englishWords(const std::string& detail) {
  QSet<QString> words;
  // The lookbehind rejects a run that follows a letter or a hyphen, and four letters is the
  // minimum. For example, "x is not an SQLite database" gives {"SQLite", "database"}, and
  // "x-journal lies beside..." skips "journal".
  const QRegularExpression word(QStringLiteral("(?<![-A-Za-z])[A-Za-z]{4,}"));
  auto matches = word.globalMatch(QString::fromUtf8(detail));
  while (matches.hasNext()) words.insert(matches.next().captured());
  return words;
}

// The check fails when the window gives no text at all, printing the detail. It also fails when
// the shown text contains any of the detail's words, printing the text and the word.
// QString::contains is case-sensitive here, so only the word as the engine spelled it counts.
void expectWorded(const QString& shown, const std::string& detail) {
  QVERIFY2(!shown.isEmpty(), detail.c_str());
  for (const QString& word : englishWords(detail)) {
    QVERIFY2(!shown.contains(word), qPrintable(shown + QStringLiteral(" | ") + word));
  }
}

// Builds the header line from the kFieldCount titles, each converted from GBK to UTF-8 and joined
// by commas, with no trailing comma.
std::string titleRow() {
  std::string row;
  for (int k = 0; k < kFieldCount; ++k) row += (k ? "," : "") + gbk::toUtf8(ColumnTitles[k]);
  return row + "\n";
}

// Pads one first cell with "x" cells up to kFieldCount fields. A first cell that itself holds a
// comma, such as "x,y", gives one field too many.
std::string row(const std::string& first) {
  std::string text = first;
  for (int k = 1; k < kFieldCount; ++k) text += ",x";
  return text + "\n";
}

}  // namespace

class ReasonWordsTest : public QObject {
  Q_OBJECT

 private slots:
  // Refusals as the engine makes them, and the causes it can give.
  void refusedChangesAreWordedByTheWindow() {
    // The process id in the folder name keeps concurrent runs from sharing a folder.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("reason-words-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "six.edb").string();
    testing::writeChartFile(path, testing::numberedRecords("r", 1));
    // Replacing the charts table with one of six columns is what makes EdbEditor::begin refuse
    // with EditCause::FewColumns.
    testing::runSql(path,
                    "ALTER TABLE charts RENAME TO old; CREATE TABLE charts (a, b, c, d, e, f);");
    // The reader only supplies the file version that begin requires, and it is closed before the
    // editor opens the same path.
    EdbReader reader;
    QVERIFY(reader.open(path, kAccessPassword));
    const FileVersion version = reader.openedVersion();
    reader.closeAll();
    try {
      EdbEditor().begin(path, version);
      QFAIL("a table of six columns was opened for writing");
    } catch (const EditError& e) {
      QCOMPARE(e.cause(), EditCause::FewColumns);
      const QString shown = editFailureText(e, kFileName);
      QVERIFY2(shown.contains(QStringLiteral("6 列")), qPrintable(shown));
      expectWorded(shown, e.what());
    }
    std::filesystem::remove_all(folder);

    // These errors are built by hand, one for each cause the engine reports, with the engine's own
    // kind of English detail. The fourth value, where present, is an errno or SQLite code.
    const EditError made[] = {
        {EditProblem::NotChartDatabase, "x is not an SQLite database", EditCause::NotADatabase},
        {EditProblem::NotChartDatabase, "x is cut off (truncated)", EditCause::Damaged},
        {EditProblem::NotChartDatabase, "x: wrong password", EditCause::WrongPassword},
        {EditProblem::Failed, "cannot create a file in x: Input/output error", EditCause::System,
         EIO},
        {EditProblem::Failed, "x: cannot add the record: disk I/O error", EditCause::Engine,
         SQLITE_IOERR_WRITE},
        {EditProblem::LeftoverFiles, "x-journal lies beside the name, left by a change",
         EditCause::Journal},
        {EditProblem::DiskFull, "x: cannot finish the change; the file could not be rolled back",
         EditCause::JournalLeft},
        {EditProblem::Failed, "x is in place, but its folder could not be synced",
         EditCause::Unsynced},
    };
    // For the journal entry, the words that must be absent are "lies", "beside", "name", "left"
    // and "change".
    for (const EditError& e : made) expectWorded(editFailureText(e, kFileName), e.what());
  }

  void aTextThatIsNoSpreadsheetIsWordedByTheWindow() {
    // Each text must be refused: the empty text, a header of two fields, an open quote, a quote
    // closed mid-field, and four bytes with an embedded NUL. That last one is built with an
    // explicit length so the NUL and what follows survive.
    const std::string texts[] = {
        "",
        "a,b\n",
        titleRow() + "\"open," + row("x"),
        titleRow() + "\"a\"b," + row("x"),
        std::string("\xFF\xFE"
                    "a\0",
                    4),
    };
    for (const std::string& text : texts) {
      try {
        // The options are default and progress is ignored. Returning normally instead of throwing
        // ChartImportError fails the test.
        importChartCsv(text, {}, [](const auto&) {});
        QFAIL("taken for a spreadsheet");
      } catch (const ChartImportError& e) {
        expectWorded(sheetProblemText(e), e.what());
      }
    }
  }

  void rowsNotImportedAreWordedByTheWindow() {
    // With lenient off and skipBad on, bad rows are listed instead of ending the import. Of the
    // four data rows, three must be listed.
    const ChartImport report = importChartCsv(
        titleRow() + row("a") + row("\xD5\xC5") + row(std::string("b\0c", 3)) + row("x,y"),
        {.lenient = false, .skipBad = true}, [](const auto&) {});
    QCOMPARE(report.bad.count(), size_t{3});
    const QString shown = importReportText(report, kFileName);
    // Each listed issue's English becomes a detail whose words must stay out of the one report
    // text.
    for (const RowIssue& issue : report.bad.listed()) expectWorded(shown, rowIssueText(issue));
  }
};

}  // namespace bazi::ui

QTEST_MAIN(bazi::ui::ReasonWordsTest)
#include "reason_words_test.moc"
