/*
 * Copies, once, every distinct subject list of the groups into std::string items. subjectItemText
 * finds a list by its address and returns the stored item.
 */
#include "conditions/item_texts.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace bazi {
namespace {

struct ListTexts {
  const ChoiceList* list;
  std::vector<std::string> items;
};

std::vector<ListTexts> everySubjectList() {
  std::vector<ListTexts> lists;
  for (Group group : kAllGroups) {
    const ChoiceList& subjects = groupInfo(group).subjects;
    bool known = false;
    // Groups can share one subject list; comparing addresses keeps a single copy of it.
    for (const ListTexts& texts : lists) known = known || texts.list == &subjects;
    if (known) continue;
    lists.push_back(
        {&subjects, std::vector<std::string>(subjects.items.begin(), subjects.items.end())});
  }
  return lists;
}

}  // namespace

const std::string& subjectItemText(const ChoiceList& list, int index) {
  // Built on the first call; C++ makes this static initialization safe across threads.
  static const std::vector<ListTexts> lists = everySubjectList();
  for (const ListTexts& texts : lists) {
    if (texts.list == &list && list.contains(index)) return texts.items[static_cast<size_t>(index)];
  }
  throw std::out_of_range(std::string(list.name) + " has no subject item " + std::to_string(index));
}

}  // namespace bazi
