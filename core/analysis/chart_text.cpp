#include "analysis/chart_text.h"

#include <memory>

#include "lists/choice_lists.h"
#include "text/blanks.h"

namespace bazi {
namespace {

constexpr size_t kFirstNamedItem = 2;  // after "-" and "不指定"
constexpr uint8_t kNone = 0xFF;

// Two-byte character codes to stem and branch numbers, from the subject lists.
struct CharacterCodes {
  CharacterCodes() {
    stems.fill(kNone);
    branches.fill(kNone);
    for (size_t k = 0; k < kChartStems; ++k) {
      const std::string_view item = StemList.items[kFirstNamedItem + k];
      stems[codeOf(item)] = static_cast<uint8_t>(k);
      stemTexts[k] = std::string(item);
    }
    for (size_t k = 0; k < kChartBranches; ++k) {
      const std::string_view item = BranchList.items[kFirstNamedItem + k];
      branches[codeOf(item)] = static_cast<uint8_t>(k);
      branchTexts[k] = std::string(item);
    }
  }
  static unsigned codeOf(std::string_view pair) {
    return static_cast<unsigned char>(pair[0]) << 8 | static_cast<unsigned char>(pair[1]);
  }

  std::array<uint8_t, 65536> stems;
  std::array<uint8_t, 65536> branches;
  std::array<std::string, kChartStems + 1> stemTexts;  // the last one empty
  std::array<std::string, kChartBranches + 1> branchTexts;
};

const CharacterCodes& codes() {
  static const auto table = std::make_unique<CharacterCodes>();
  return *table;
}

}  // namespace

ChartText readChartText(std::string_view text) {
  const CharacterCodes& table = codes();
  std::array<uint8_t, 8> read{};
  size_t count = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t length = gbk::characterLength(text, at);
    if (gbk::isBlankCharacter(text, at, length)) {
      at += length;
      continue;
    }
    if (length != 2 || count == read.size()) return {};
    const unsigned code = CharacterCodes::codeOf(text.substr(at, 2));
    const uint8_t number = count % 2 == 0 ? table.stems[code] : table.branches[code];
    if (number == kNone) return {};
    read[count++] = number;
    at += length;
  }
  if (count != 8 && count != 6) return {};
  ChartText chart;
  chart.pillarCount = static_cast<int>(count / 2);
  for (size_t p = 0; p < count / 2; ++p) {
    chart.shapes[p] = static_cast<uint8_t>(read[2 * p] * kChartBranches + read[2 * p + 1]);
  }
  return chart;
}

const std::string& stemTextOf(int shape) {
  const int stem = shape >= 0 && shape < kPillarShapes ? shape / kChartBranches : kChartStems;
  return codes().stemTexts[static_cast<size_t>(stem)];
}

const std::string& branchTextOf(int shape) {
  const int branch = shape >= 0 && shape < kPillarShapes ? shape % kChartBranches : kChartBranches;
  return codes().branchTexts[static_cast<size_t>(branch)];
}

}  // namespace bazi
