/*
 * Writes small chart databases and plain files into a temporary folder for the UI tests.
 * FixtureFolder::database fills every field of a record from the chart's name, then writes name,
 * sex, chart and the optional birth and event over those fields, appends each record through
 * EdbWriter, and commits once at the end. writeTwoDatabases builds the standard pair of files with
 * it. writeNamesSheet and contentsOf write and read plain files, and WindowAndTwoDatabases ties a
 * new window and the two files to a test's init and cleanup.
 */
#include "fixture_databases.h"

#include <QFile>
#include <array>
#include <string>

#include "edb_writer.h"
#include "ports/qt_text.h"
#include "records/load.h"

namespace bazi::ui::test {

FixtureFolder::FixtureFolder() = default;

QString FixtureFolder::database(const QString& fileName, std::span<const FixtureChart> charts) {
  const QString path = dir_.filePath(fileName);
  // The writer gets the native form of the path, with kAccessPassword.
  EdbWriter writer(toNativePath(path), kAccessPassword, "ui-test");
  for (const FixtureChart& chart : charts) {
    std::array<std::string, kFieldCount> texts;
    // Each field starts as "<name>-<k>"; for example, field 10 of a chart named 甲 reads "甲-10", so
    // every cell is distinct and can be recognised in a grid.
    for (int k = 0; k < kFieldCount; ++k)
      texts[k] = std::string(chart.name) + "-" + std::to_string(k);
    texts[0] = chart.name;
    texts[1] = "男";
    texts[kChartField] = chart.chart;
    if (chart.birth != nullptr) texts[kBirthField] = chart.birth;
    if (chart.event != nullptr) texts[kFirstEventField] = chart.event;
    // The string_views point into texts, which lives until the end of this loop pass, after append
    // has run.
    std::array<std::string_view, kFieldCount> fields;
    for (int k = 0; k < kFieldCount; ++k) fields[k] = texts[k];
    writer.append(fields);
  }
  // commit runs once, after all the records have been appended.
  writer.commit();
  return path;
}

QString FixtureFolder::notADatabase(const QString& fileName) {
  const QString path = dir_.filePath(fileName);
  QFile file(path);
  // If the file cannot be opened, nothing is written, and the path is still returned.
  if (file.open(QIODevice::WriteOnly)) file.write("this is no chart database\n");
  return path;
}

TwoDatabases writeTwoDatabases(FixtureFolder& folder) {
  return {folder.database(QStringLiteral("记录一.edb"), {{"张一", "甲子 乙丑 丙寅 丁卯"},
                                                         {"张二", "甲午 丙寅 戊辰 庚申"},
                                                         {"张三", "乙丑 丁亥 己巳 辛未"}}),
          folder.database(QStringLiteral("记录二.edb"),
                          {{"李四", "丙寅 戊戌 庚午 壬午"}, {"李五", "甲辰 丙子 壬申 癸卯"}})};
}

QString writeNamesSheet(const QString& path, const QStringList& names) {
  QStringList titles;
  // The title row holds all kFieldCount column titles, separated by commas.
  for (int k = 0; k < kFieldCount; ++k) titles << toQString(ColumnTitles[k]);
  QByteArray text = (titles.join(QLatin1Char(',')) + QLatin1Char('\n')).toUtf8();
  for (const QString& name : names) {
    // Each name is followed by kFieldCount-1 commas, so every line has kFieldCount cells with only
    // the first one filled.
    text += name.toUtf8() + QByteArray(kFieldCount - 1, ',') + '\n';
  }
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(text);
  return path;
}

QByteArray contentsOf(const QString& path) {
  QFile file(path);
  // A file that cannot be read yields an empty array, the same as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WindowAndTwoDatabases::openWindow() {
  harness_ = std::make_unique<WindowHarness>();
  fixtures_ = std::make_unique<FixtureFolder>();
  // The folder is created before the databases are written into it.
  files_ = writeTwoDatabases(*fixtures_);
}

void WindowAndTwoDatabases::closeWindow() {
  // The window is reset before the fixtures.
  harness_.reset();
  fixtures_.reset();
}

}  // namespace bazi::ui::test
