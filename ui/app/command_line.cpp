#include "app/command_line.h"

#include <array>
#include <filesystem>
#include <iostream>
#include <string_view>

#include "install_layout.h"
#include "text/shown_text.h"

namespace bazi::ui {
namespace {

constexpr char kSynopsis[] =
    "usage: bazi-query [FILE.edb ...]\n"
    "       bazi-query --help | -h | --version\n";
constexpr char kDetails[] =
    "\n"
    "Opens the window 八字库查询 and loads the chart databases given, as its\n"
    "button 载入数据库 loads the files chosen in its dialog. A name that begins\n"
    "with - follows --. Qt's options -platform, -style, -stylesheet, -display,\n"
    "-geometry and -reverse go to the window toolkit.\n";

constexpr std::array<std::string_view, 5> kToolkitOptionsWithValue = {
    "-platform", "-style", "-stylesheet", "-display", "-geometry"};

bool isToolkitOptionWithValue(std::string_view word) {
  for (std::string_view option : kToolkitOptionsWithValue) {
    if (word == option) return true;
  }
  return false;
}

class FirstLoad : public FileChooser {
 public:
  FirstLoad(std::vector<std::string> files, FileChooser& afterwards)
      : files_(std::move(files)), afterwards_(afterwards) {}
  std::vector<std::string> chooseFiles(std::string_view filter,
                                       const std::string& initialFolder) override {
    if (given_) return afterwards_.chooseFiles(filter, initialFolder);
    given_ = true;
    return files_;
  }

 private:
  std::vector<std::string> files_;
  FileChooser& afterwards_;
  bool given_ = false;
};

}  // namespace

CommandLine readCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  if (argc > 0) line.toolkit.emplace_back(argv[0]);
  bool optionsEnd = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (optionsEnd || word.empty() || word[0] != '-') {
      line.files.emplace_back(word);
    } else if (word == "--") {
      optionsEnd = true;
    } else if (word == "--help" || word == "-h") {
      line.help = true;
    } else if (word == "--version") {
      line.version = true;
    } else if (word == "-reverse") {
      line.toolkit.emplace_back(word);
    } else if (isToolkitOptionWithValue(word) && i + 1 < argc) {
      line.toolkit.emplace_back(word);
      line.toolkit.emplace_back(argv[++i]);
    } else if (isToolkitOptionWithValue(word)) {
      line.mistake = std::string(word) + " needs a value";
    } else if (line.mistake.empty()) {
      line.mistake = "unknown option " + shown::text(word);
    }
  }
  return line;
}

int answerCommandLine(const CommandLine& line) {
  if (!line.mistake.empty()) {
    std::cerr << "bazi-query: " << line.mistake << "\n" << kSynopsis;
    return 2;
  }
  if (!line.help && !line.version) return -1;
  if (line.help) std::cout << kSynopsis << kDetails;
  if (line.version) std::cout << "bazi-query " << install::kVersion << '\n';
  return std::cout.flush() ? 0 : 1;
}

std::unique_ptr<FileChooser> firstLoadOf(const std::vector<std::string>& files,
                                         FileChooser& afterwards) {
  std::vector<std::string> absolute;
  absolute.reserve(files.size());
  for (const std::string& file : files) {
    std::error_code ignored;
    const std::filesystem::path made = std::filesystem::absolute(file, ignored);
    absolute.push_back(made.empty() ? file : made.lexically_normal().string());
  }
  return std::make_unique<FirstLoad>(std::move(absolute), afterwards);
}

}  // namespace bazi::ui
