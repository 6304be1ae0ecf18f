#pragma once
// The pages the program shows (page_window.h) are shipped with it, in the
// folder "pages" beside the program, or in the shared data of an installed
// program.

#include <QString>
#include <QUrl>
#include <string>

namespace bazi::ui {

// File names of the pages.
namespace pages {
inline constexpr const char* kUserGuide = "user-guide.html";   // F1
inline constexpr const char* kCompanion = "yalvik-bazi.html";  // 【Yalvik八字】
inline constexpr const char* kWindow = "bazi-query.html";      // this window
inline constexpr const char* kQueryCli = "bazi-query-cli.html";
inline constexpr const char* kDatabaseTool = "bazi-db.html";
inline constexpr const char* kCalculator = "tarnel.html";
inline constexpr const char* kSampleRecords = "sample-records.html";
inline constexpr const char* kDatabaseFormat = "chart-database.html";
}  // namespace pages

// The folder "pages" beside the program when it is there, else the one in the
// shared data of the installed tree the program runs from, when that is there.
QString pagesFolder(const QString& programFolder);

class BundledPages {
 public:
  explicit BundledPages(const std::string& programFolder);
  const QString& folder() const { return folder_; }
  QUrl page(const char* fileName) const;

 private:
  QString folder_;
};

}  // namespace bazi::ui
