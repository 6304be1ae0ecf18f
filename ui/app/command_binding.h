#pragma once
// What each command of the registry runs, and the buttons that run them: the
// one place a command meets its handler.
//
// Used from the window's thread only.

#include <functional>

namespace bazi::ui {

class CollectionCommands;
class CommandRegistry;
class FindBar;
class WindowCommands;
struct WindowParts;

void bindCommands(CommandRegistry& registry, WindowCommands& window, CollectionCommands& collection,
                  FindBar& find, const WindowParts& parts, std::function<void()> quit);

}  // namespace bazi::ui
