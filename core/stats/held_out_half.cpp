/*
 * Sorts records into the two halves by hashing their own texts: halfKeyOf builds the key, sha256Of
 * digests it, halfOf reads the digest's first byte, and recordsOfHalf keeps, in table order, the
 * records whose half matches. Nothing is cached, so each call recomputes the hash.
 */
#include "stats/held_out_half.h"

#include <openssl/sha.h>

#include <vector>

#include "text/blanks.h"
#include "text/gbk_codec.h"

namespace bazi {

namespace {
constexpr int kNameField = 0;
// Joining with this byte means text moved across a field boundary changes the key, as long as no
// field holds the byte itself.
constexpr char kUnitSeparator = '\x1F';
}  // namespace

std::string halfKeyOf(std::string_view name, std::string_view birth, std::string_view chart) {
  std::string key = gbk::toUtf8(gbk::trimBlanks(name));
  key += kUnitSeparator;
  key += gbk::toUtf8(gbk::trimBlanks(birth));
  key += kUnitSeparator;
  key += gbk::toUtf8(gbk::trimBlanks(chart));
  return key;
}

std::array<uint8_t, 32> sha256Of(std::string_view bytes) {
  std::array<uint8_t, 32> digest{};
  static_assert(SHA256_DIGEST_LENGTH == 32);
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest.data());
  return digest;
}

Half halfOf(std::string_view name, std::string_view birth, std::string_view chart) {
  const auto digest = sha256Of(halfKeyOf(name, birth, chart));
  // Only the parity of the first byte counts: a first byte of 0x3A (58) is even and gives 探索.
  return digest[0] % 2 == 0 ? Half::Exploration : Half::Validation;
}

Half halfOf(RecordView record) {
  return halfOf(record.field(kNameField), record.field(kBirthField), record.field(kChartField));
}

ChartTable recordsOfHalf(const ChartTable& table, Half half) {
  std::vector<size_t> numbers;
  // Record numbers run from 1 through recordCount.
  for (size_t r = 1; r <= table.recordCount(); ++r) {
    if (halfOf(table.recordAt(r)) == half) numbers.push_back(r);
  }
  ChartTable part;
  part.appendShared(table, numbers);
  return part;
}

std::string_view halfName(Half half) { return half == Half::Exploration ? "探索" : "验证"; }

}  // namespace bazi
