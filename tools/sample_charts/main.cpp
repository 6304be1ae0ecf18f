// bazi-make-samples: writes chart databases of fictional people, to try the
// tool on. Without --count, the two bundled sample databases, which the build
// puts beside the programs; with --count, one database of that many charts
// drawn from --seed. The output depends on nothing but the arguments and this
// program, so the same arguments give the same bytes.
//
// Its own texts are UTF-8; the charts come in GBK and are written as UTF-8.
//
// Exit status: 0 on success, 1 when a file could not be written, 2 for a
// wrong command line (nothing is written then).

#include <array>
#include <charconv>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "../bazi_db/atomic_output.h"
#include "edb_writer.h"
#include "install_layout.h"
#include "output_check.h"
#include "records/load.h"
#include "sample_people.h"
#include "text/gbk_codec.h"
#include "text/shown_text.h"

namespace {

constexpr char kSynopsis[] =
    "usage: bazi-make-samples [--force] FOLDER\n"
    "       bazi-make-samples --count N [--seed S] [--force] FOLDER\n"
    "       bazi-make-samples --help | -h | --version\n";
constexpr char kDetails[] =
    "\n"
    "Writes chart databases (*.edb) of fictional people into FOLDER, which is\n"
    "made when it is missing.\n"
    "Without --count: the bundled samples 示例记录一.edb (180 charts) and\n"
    "  示例记录二.edb (140), the same on every run.\n"
    "--count N: one database 随机命例-N-S.edb of N charts (1 to 10000000),\n"
    "  born 1920-2019, drawn from the seed S (--seed, 0 to 18446744073709551615,\n"
    "  1 when not given); the same N and S give the same file.\n"
    "An existing database is replaced only with --force. FOLDER may follow --\n"
    "when it starts with -.\n"
    "\n"
    "Example: bazi-make-samples --count 100000 ~/八字库  (about a second)\n";

constexpr int kFailed = 1;
constexpr int kUsageError = 2;
constexpr uint64_t kMostCharts = 10'000'000;
constexpr uint64_t kDefaultSeed = 1;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SampleFile {
  std::string name;  // UTF-8, without the extension
  uint64_t seed;
  uint64_t charts;
  std::string salt;  // fixed, so the files come out byte for byte the same
};

const std::array<SampleFile, 2> kBundledFiles = {{
    {"示例记录一", 1, 180, "0f1e2d3c4b5a69788796a5b4c3d2e1f0"},
    {"示例记录二", 2, 140, "8899aabbccddeeff0011223344556677"},
}};

struct Options {
  bool help = false;
  bool version = false;
  bool force = false;
  std::optional<uint64_t> count;
  std::optional<uint64_t> seed;
  std::string folder;
};

uint64_t numberOf(std::string_view option, std::string_view text, uint64_t least, uint64_t most) {
  uint64_t n = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || n < least ||
      n > most) {
    throw UsageError(std::string(option) + " takes a whole number from " + std::to_string(least) +
                     " to " + std::to_string(most) + ", not \"" + shown::text(text) + "\"");
  }
  return n;
}

// Every argument is read before anything is written.
Options readOptions(const std::vector<std::string_view>& args) {
  Options options;
  bool optionsEnd = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    const auto value = [&]() -> std::string_view {
      if (i + 1 == args.size()) throw UsageError(std::string(arg) + " needs a value");
      return args[++i];
    };
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      if (!options.folder.empty()) throw UsageError("one FOLDER only");
      options.folder = std::string(arg);
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg == "--force") {
      options.force = true;
    } else if (arg == "--count") {
      options.count = numberOf(arg, value(), 1, kMostCharts);
    } else if (arg == "--seed") {
      options.seed = numberOf(arg, value(), 0, UINT64_MAX);
    } else {
      throw UsageError("unknown option " + shown::text(arg));
    }
  }
  if (options.help || options.version) return options;
  if (options.folder.empty()) throw UsageError("FOLDER is missing");
  if (options.seed && !options.count) throw UsageError("--seed goes with --count");
  return options;
}

// 32 hexadecimal digits drawn from the seed: files of other seeds differ in
// their salt too.
std::string saltOf(uint64_t seed) {
  bazi::samples::SampleRandom random(seed ^ 0x5a17);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string salt;
  for (int half = 0; half < 2; ++half) {
    uint64_t bits = random.next();
    for (int d = 0; d < 16; ++d, bits >>= 4) salt += kDigits[bits & 0xf];
  }
  return salt;
}

// Charts are drawn and written one by one: a million take no more memory
// than one.
void writeSampleFile(const std::filesystem::path& folder, const SampleFile& file, bool overwrite) {
  const std::string path = (folder / (file.name + ".edb")).string();
  bazi::tools::AtomicOutput output(path, overwrite);
  {
    bazi::EdbWriter writer(output.tempPath(), bazi::kAccessPassword, file.salt);
    bazi::samples::SampleRandom random(file.seed);
    bazi::calendar::ChartCaster caster;
    std::array<std::string, bazi::kFieldCount> utf8;
    std::array<std::string_view, bazi::kFieldCount> fields;
    for (uint64_t n = 0; n < file.charts; ++n) {
      const bazi::ChartRecord chart = bazi::samples::makeSampleChart(random, caster);
      for (int k = 0; k < bazi::kFieldCount; ++k) {
        utf8[k] = gbk::toUtf8(chart[k]);
        fields[k] = utf8[k];
      }
      writer.append(fields);
    }
    writer.commit();
  }
  output.commit();
  std::cout << path << ": " << file.charts << " charts\n";
}

std::vector<SampleFile> filesOf(const Options& options) {
  if (!options.count) return {kBundledFiles.begin(), kBundledFiles.end()};
  const uint64_t seed = options.seed.value_or(kDefaultSeed);
  const std::string name =
      "随机命例-" + std::to_string(*options.count) + "-" + std::to_string(seed);
  return {{name, seed, *options.count, saltOf(seed)}};
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  try {
    options = readOptions(std::vector<std::string_view>(argv + 1, argv + argc));
  } catch (const UsageError& e) {
    std::cerr << "bazi-make-samples: " << e.what() << "\n" << kSynopsis;
    return kUsageError;
  }
  try {
    if (options.help || options.version) {
      if (options.help) std::cout << kSynopsis << kDetails;
      if (options.version) std::cout << "bazi-make-samples " << bazi::install::kVersion << '\n';
      bazi::tools::finishOutput(std::cout);
      return 0;
    }
    const std::filesystem::path folder(options.folder);
    std::filesystem::create_directories(folder);
    // The bundled samples are the build's own, made again at every build.
    const bool overwrite = options.force || !options.count;
    for (const SampleFile& file : filesOf(options)) writeSampleFile(folder, file, overwrite);
    bazi::tools::finishOutput(std::cout);
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "bazi-make-samples: " << e.what() << "\n";
    return kFailed;
  }
}
