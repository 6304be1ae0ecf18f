// A file refused after SQLite opened it gives back everything it took: its
// connection, file descriptor and read lock. A window left open all day refuses
// many files; none of them may stay locked or use up the descriptors.

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>
#include <string>

#include "db_test_support.h"
#include "edb_engine.h"

namespace bazi {
namespace {

using testing::TempFolder;

void writeGoodFile(const std::string& path) {
  testing::writeChartFile(path, testing::numberedRecords("good", 3));
}

struct LateRefusal {
  const char* name;
  std::function<void(const std::string& path)> make;
};

void PrintTo(const LateRefusal& refusal, std::ostream* out) { *out << refusal.name; }

// Files that pass the header check and are refused only after queries ran.
const LateRefusal kLateRefusals[] = {
    {"NotAChartDatabase",
     [](const std::string& path) {
       testing::runSql(path, "CREATE TABLE t(a); INSERT INTO t VALUES (1);");
     }},
    {"UnknownVersion",
     [](const std::string& path) {
       writeGoodFile(path);
       testing::runSql(path, "UPDATE edb_meta SET value = '9' WHERE key = 'version';");
     }},
    {"PasswordRecordMissing",
     [](const std::string& path) {
       writeGoodFile(path);
       testing::runSql(path, "DELETE FROM edb_meta WHERE key = 'password_sha256';");
     }},
    {"WrongPassword",
     [](const std::string& path) {
       testing::writeChartFile(path, testing::numberedRecords("x", 2), "NotThePassword");
     }},
    {"DamagedChartTable",
     [](const std::string& path) {
       testing::writeChartFile(path, testing::numberedRecords("damaged", 400));
       std::string bytes = testing::readBytes(path);
       for (size_t i = 3 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(0xFF);
       testing::writeBytes(path, bytes);
     }},
    {"NoRowOrder",
     [](const std::string& path) {
       writeGoodFile(path);
       testing::runSql(path,
                       "DROP TABLE charts; CREATE TABLE charts(a PRIMARY KEY) WITHOUT ROWID;");
     }},
};

class LateRefusalTest : public ::testing::TestWithParam<LateRefusal> {};

// A refused file held no lock: while the reader that refused it is still
// alive, another program writes it.
TEST_P(LateRefusalTest, AnotherProgramCanWriteTheFileAfterwards) {
  TempFolder folder;
  const std::string path = folder.file("refused.edb");
  GetParam().make(path);

  EdbReader reader;
  ASSERT_FALSE(reader.open(path, kAccessPassword));

  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &writer), SQLITE_OK);
  const int rc =
      sqlite3_exec(writer, "CREATE TABLE written_meanwhile(x);", nullptr, nullptr, nullptr);
  const std::string message = sqlite3_errmsg(writer);
  sqlite3_close(writer);
  EXPECT_EQ(rc, SQLITE_OK) << message;
}

INSTANTIATE_TEST_SUITE_P(Engine, LateRefusalTest, ::testing::ValuesIn(kLateRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// Sets the soft limit of open files for the life of the object.
class DescriptorLimit {
 public:
  explicit DescriptorLimit(rlim_t soft) {
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = std::min(soft, saved_.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
  }
  ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
  DescriptorLimit(const DescriptorLimit&) = delete;
  DescriptorLimit& operator=(const DescriptorLimit&) = delete;

 private:
  rlimit saved_{};
};

TEST(LateRefusal, TwoThousandRefusalsLeaveAGoodFileReadable) {
  TempFolder folder;
  std::vector<std::string> refused;
  for (const LateRefusal& refusal : kLateRefusals) {
    refused.push_back(folder.file(std::string(refusal.name) + ".edb"));
    refusal.make(refused.back());
  }
  const std::string good = folder.file("good.edb");
  writeGoodFile(good);

  const DescriptorLimit limit(1024);
  EdbReader reader;
  for (int i = 0; i < 2000; ++i) {
    ASSERT_FALSE(reader.open(refused[i % refused.size()], kAccessPassword)) << i;
  }
  ASSERT_TRUE(reader.open(good, kAccessPassword)) << reader.lastError();
  EXPECT_EQ(reader.recordCount(), 3u);
}

}  // namespace
}  // namespace bazi
