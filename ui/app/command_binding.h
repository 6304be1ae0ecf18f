#pragma once
// What each command of the registry runs, and the buttons that run them: the
// one place a command meets its handler.
//
// Used from the window's thread only.

#include <functional>

namespace bazi {
class Workbench;
}

namespace bazi::ui {

class CollectionCommands;
class CommandRegistry;
class FindBar;
class ShownGrids;
class WindowCommands;
struct WindowParts;

// 编辑… and 删除 follow the current row of the grid shown: grey when its
// record cannot be written.
void followCurrentRow(CommandRegistry& registry, const ShownGrids& grids, const Workbench& bench,
                      const WindowParts& parts);

void bindCommands(CommandRegistry& registry, WindowCommands& window, CollectionCommands& collection,
                  FindBar& find, const WindowParts& parts, std::function<void()> quit);

}  // namespace bazi::ui
