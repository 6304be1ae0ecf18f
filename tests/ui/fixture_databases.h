#pragma once
// Small chart databases written for a test into a temporary folder.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <initializer_list>
#include <memory>
#include <span>

#include "window_harness.h"

namespace bazi::ui::test {

struct FixtureChart {
  const char* name;             // UTF-8
  const char* chart;            // the "八字" field, UTF-8
  const char* birth = nullptr;  // the "阳历生日" field, UTF-8; else filled from the name
  const char* event = nullptr;  // the "流年事件1" field, UTF-8; else filled from the name
};

class FixtureFolder {
 public:
  FixtureFolder();
  // Writes a chart database of the given charts; the other fields are filled
  // from the name. Returns its path.
  QString database(const QString& fileName, std::initializer_list<FixtureChart> charts) {
    return database(fileName, std::span<const FixtureChart>(charts.begin(), charts.size()));
  }
  QString database(const QString& fileName, std::span<const FixtureChart> charts);
  // A file that is no chart database.
  QString notADatabase(const QString& fileName);

 private:
  QTemporaryDir dir_;
};

// Two files of 3 and 2 charts. Charts 1, 2 and 5 have 甲 as their year stem.
struct TwoDatabases {
  QString first;   // 记录一.edb
  QString second;  // 记录二.edb
};
TwoDatabases writeTwoDatabases(FixtureFolder& folder);

// A spreadsheet as bazi-db export titles it, of people given by name alone
// (no birth, so an import casts nothing), written at `path`; returns it.
QString writeNamesSheet(const QString& path, const QStringList& names);

// The bytes of the file at `path`; none when it cannot be read.
QByteArray contentsOf(const QString& path);

// A fresh window and the two databases beside it, not yet loaded, for each
// test function: a test class derives from it and calls openWindow from its
// init and closeWindow from its cleanup.
class WindowAndTwoDatabases {
 protected:
  void openWindow();
  // The window goes first: its jobs may still read what it loaded.
  void closeWindow();

  std::unique_ptr<FixtureFolder> fixtures_;
  TwoDatabases files_;
  std::unique_ptr<WindowHarness> harness_;
};

}  // namespace bazi::ui::test
