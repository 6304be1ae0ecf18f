// Finding the library, looking functions up, and stopping when either is
// missing.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "calculator_library.h"
#include "tarnel_calculator.h"

namespace bazi {
namespace {

std::string utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

// Lets a test see the stop message and carry on instead of ending.
struct Stopped : std::runtime_error {
  using std::runtime_error::runtime_error;
};

void throwStopped(const std::string& message) { throw Stopped(message); }

std::string stopMessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Stopped& stop) {
    return stop.what();
  }
  ADD_FAILURE() << "the call did not stop";
  return {};
}

TEST(CalculatorBinding, OpensTheLibraryBesideTheProgramOnFirstCall) {
  TarnelCalculator calculator;
  EXPECT_EQ(calculator.libraryPath(), "");
  EXPECT_EQ(calculator.取干支五行("甲"), "木");
  EXPECT_EQ(calculator.libraryPath(), programFolder() + "/libtarnel.so");
}

TEST(CalculatorBinding, FallsBackToTheSystemLibraryPath) {
  CalculatorLibrary library("libm.so.6");
  EXPECT_NE(library.require("cos"), nullptr);
  EXPECT_EQ(library.loadedPath(), "libm.so.6");
}

struct CandidateCase {
  const char* name;
  std::string fileName;
  std::string programFolder;
  std::vector<std::string> expected;
};

const CandidateCase kCandidateCases[] = {
    {"beside the program, then the installed tree, then the system",
     "libtarnel.so",
     "/opt/bazi/bin",
     {"/opt/bazi/bin/libtarnel.so", "/opt/bazi/" BAZI_TEST_LIBDIR "/libtarnel.so", "libtarnel.so"}},
    {"a path is opened only as given", "./libtarnel.so", "/opt/bazi/bin", {"./libtarnel.so"}},
    {"no program folder: never the current folder", "libtarnel.so", "", {"libtarnel.so"}},
};

TEST(CalculatorBinding, LibraryCandidatesInOrder) {
  for (const CandidateCase& c : kCandidateCases) {
    EXPECT_EQ(libraryCandidates(c.fileName, c.programFolder), c.expected) << c.name;
  }
}

TEST(CalculatorBinding, NullTextResultsBecomeEmptyTexts) {
  TarnelCalculator calculator("libtarnel_missing_export.so");
  EXPECT_EQ(calculator.取干支五行("甲"), "");
  EXPECT_EQ(calculator.取地支藏干("子"), "");
}

TEST(CalculatorBinding, TextResultsOfAnyLengthAreCopiedWhole) {
  TarnelCalculator calculator("libtarnel_missing_export.so");
  const std::string bytes = "0123456789abcdefghij";
  for (size_t size = 0; size <= bytes.size(); ++size) {
    const std::string text = bytes.substr(0, size);
    EXPECT_EQ(calculator.取十神关系("", text, 1), text);
  }
}

TEST(CalculatorBinding, AMissingFunctionStopsOnlyWhenCalled) {
  TarnelCalculator calculator("libtarnel_missing_export.so");
  calculator.setStopHandler(throwStopped);
  EXPECT_EQ(calculator.取干支序数("甲"), 7);
  const std::array<const std::string*, 12> none{};
  const std::string message = stopMessageOf([&] { calculator.取藏干十神数量(none, "比肩"); });
  EXPECT_NE(message.find(utf8(u8"取藏干十神数量")), std::string::npos) << message;
  EXPECT_NE(message.find("libtarnel_missing_export.so"), std::string::npos) << message;
  // Found functions keep working after the stop was shown.
  EXPECT_EQ(calculator.取干支序数("甲"), 7);
}

// The exports added after the eleven, each missing from the stand-in library.
struct LaterExportCase {
  const char8_t* name;
  std::function<void(TarnelCalculator&)> call;
};

const std::array<const std::string*, 8> kNoCharacters{};

const LaterExportCase kLaterExports[] = {
    {u8"取神煞柱位", [](TarnelCalculator& c) { c.取神煞柱位(kNoCharacters, "男", "天医"); }},
    {u8"取全部神煞柱位", [](TarnelCalculator& c) { c.取全部神煞柱位(kNoCharacters, "男"); }},
    {u8"取全部神煞柱位表",
     [](TarnelCalculator& c) {
       std::array<uint8_t, 33> pillars{};
       c.取全部神煞柱位表(kNoCharacters, "男", pillars);
     }},
    {u8"取干支纳音", [](TarnelCalculator& c) { c.取干支纳音("甲子"); }},
    {u8"取两柱关系",
     [](TarnelCalculator& c) {
       std::array<uint8_t, 14> kinds{};
       c.取两柱关系("甲子", "乙丑", kinds);
     }},
    {u8"取三柱关系",
     [](TarnelCalculator& c) {
       std::array<uint8_t, 14> kinds{};
       c.取三柱关系("甲子", "乙丑", "丙寅", kinds);
     }},
    {u8"取十二长生", [](TarnelCalculator& c) { c.取十二长生("甲", "子"); }},
    {u8"取神煞参照柱位",
     [](TarnelCalculator& c) { c.取神煞参照柱位("甲子", 0, "乙丑", "男", "天乙贵人"); }},
};

TEST(CalculatorBinding, ALibraryWithoutALaterExportStopsWhenAskedForIt) {
  for (const LaterExportCase& c : kLaterExports) {
    TarnelCalculator calculator("libtarnel_missing_export.so");
    calculator.setStopHandler(throwStopped);
    EXPECT_FALSE(calculator.threadSafe());  // so the stop comes on the caller's thread
    const std::string message = stopMessageOf([&] { c.call(calculator); });
    EXPECT_NE(message.find(utf8(c.name)), std::string::npos) << message;
    EXPECT_NE(message.find("libtarnel_missing_export.so"), std::string::npos) << message;
  }
}

TEST(CalculatorBinding, TheRealLibraryHasEveryFunctionSoItMayBeShared) {
  TarnelCalculator calculator;
  EXPECT_TRUE(calculator.threadSafe());
}

TEST(CalculatorBinding, AMissingLibraryNamesItAndTheFunction) {
  TarnelCalculator calculator("libtarnel_absent.so");
  calculator.setStopHandler(throwStopped);
  const std::string message = stopMessageOf([&] { calculator.取干支序数("甲"); });
  EXPECT_NE(message.find(utf8(u8"取干支序数")), std::string::npos) << message;
  EXPECT_NE(message.find("libtarnel_absent.so"), std::string::npos) << message;
}

TEST(CalculatorBindingDeathTest, TheDefaultStopPrintsAndExitsWithCode2) {
  TarnelCalculator calculator("libtarnel_missing_export.so");
  const std::array<const std::string*, 12> none{};
  EXPECT_EXIT(calculator.取藏干十神数量(none, "比肩"), ::testing::ExitedWithCode(2),
              utf8(u8"取藏干十神数量"));
}

TEST(CalculatorBindingDeathTest, TheProgramStopsEvenWhenTheHandlerReturns) {
  TarnelCalculator calculator("libtarnel_absent.so");
  calculator.setStopHandler([](const std::string& message) { fputs(message.c_str(), stderr); });
  EXPECT_EXIT(calculator.取干支五行("甲"), ::testing::ExitedWithCode(2), "libtarnel_absent.so");
}

}  // namespace
}  // namespace bazi
