#pragma once
// The command line of bazi-query, read before the window toolkit starts, so
// that --help and --version need no display:
//
//   bazi-query [FILE.edb ...]       opens the window and loads the files
//   bazi-query --help | -h          prints the usage
//   bazi-query --version            prints the version
//
// Qt's own options that take a value (-platform, -style, -stylesheet,
// -display, -geometry) and -reverse pass through to the toolkit; any other
// word beginning with "-" is refused (exit 2, a message naming it) unless it
// follows "--". The files are loaded as the button 载入数据库 loads chosen
// files: one that cannot be read is named in the warning after the load.
//
// Usage:
//   const CommandLine line = readCommandLine(argc, argv);
//   if (line.exitNow) return answerAndExit(line);   // help, version or a wrong word
//
// Plain functions of their arguments; any thread.

#include <memory>
#include <string>
#include <vector>

#include "records/load_ports.h"

namespace bazi::ui {

struct CommandLine {
  std::vector<std::string> files;    // as given, in order
  std::vector<std::string> toolkit;  // argv[0] and Qt's own options, for QApplication
  bool help = false;
  bool version = false;
  std::string mistake;  // a wrong command line, in a few words
};

CommandLine readCommandLine(int argc, const char* const* argv);

// Prints what help, version or a mistake call for; the exit status: 0 after
// help or version, 2 after a mistake, -1 when the window is to open.
int answerCommandLine(const CommandLine& line);

// The files of the command line for the first load, then the dialog for the
// next loads. Paths are made absolute against the folder the program was
// started in.
std::unique_ptr<FileChooser> firstLoadOf(const std::vector<std::string>& files,
                                         FileChooser& afterwards);

}  // namespace bazi::ui
