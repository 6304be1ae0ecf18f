// What a click on a column title and an export cost over a large table: the
// view's sort by a text column (names), by a numeric one, and the CSV writer.

#include <benchmark/benchmark.h>

#include <ostream>
#include <random>
#include <streambuf>
#include <string>

#include "records/table_csv.h"
#include "records/table_order.h"

namespace {

constexpr int kNameColumn = 0;
constexpr int kSiblingsColumn = 10;  // 兄弟姐妹数量: small numbers

bazi::ChartTable sampleTable(size_t rows) {
  const std::string surnames = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何林高罗";
  const std::string ends = "甲乙丙丁一二三四明华芳静强军丽平";
  std::mt19937 random(7);
  bazi::ChartTable table;
  table.writeTitles();
  bazi::ChartRecord record;
  for (int k = 0; k < bazi::kFieldCount; ++k) record[k] = "x" + std::to_string(k);
  record[5] = "甲子 乙丑 丙寅 丁卯";
  for (size_t r = 0; r < rows; ++r) {
    record[kNameColumn] =
        surnames.substr(2 * (random() % 20), 2) + "某" + ends.substr(2 * (random() % 16), 2);
    record[kSiblingsColumn] = std::to_string(random() % 8);
    table.appendRecord(record);
  }
  return table;
}

const bazi::ChartTable& millionRows() {
  static const bazi::ChartTable table = sampleTable(1'000'000);
  return table;
}

void BM_SortView(benchmark::State& state) {
  const int column = static_cast<int>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(bazi::sortedRecordNumbers(millionRows(), column, false));
  }
  state.SetItemsProcessed(state.iterations() * millionRows().recordCount());
}
BENCHMARK(BM_SortView)
    ->ArgName("column")
    ->Arg(kNameColumn)
    ->Arg(kSiblingsColumn)
    ->Unit(benchmark::kMillisecond);

// Counts the bytes and drops them.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int overflow(int c) override { return c; }
};

void BM_ExportCsv(benchmark::State& state) {
  NullBuffer sink;
  std::ostream out(&sink);
  for (auto _ : state) benchmark::DoNotOptimize(bazi::writeTableCsv(millionRows(), out));
  state.SetItemsProcessed(state.iterations() * millionRows().recordCount());
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
