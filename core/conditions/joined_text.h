#pragma once
// Short texts joined into one NUL-terminated text, as the calculator's count
// of occurrences (取干支数量) takes them: a chart's four stems, four branches
// or twelve hidden stems. Joined on the stack: only texts far longer than a
// chart's need the heap.
//
// A JoinedText requires external synchronization.

#include <cstddef>
#include <string>

namespace bazi {

class JoinedText {
 public:
  JoinedText() { inline_[0] = '\0'; }
  JoinedText(const JoinedText&) = delete;
  JoinedText& operator=(const JoinedText&) = delete;

  void append(const std::string& text) {
    if (spill_.empty() && size_ + text.size() <= kInlineBytes) {
      // A few bytes each: a loop beats a call to memcpy.
      for (const char byte : text) inline_[size_++] = byte;
      inline_[size_] = '\0';
    } else {
      spill(text);
    }
  }
  const char* c_str() const { return spill_.empty() ? inline_ : spill_.c_str(); }

 private:
  static constexpr size_t kInlineBytes = 48;
  void spill(const std::string& text) {
    if (spill_.empty()) spill_.assign(inline_, size_);
    spill_ += text;
  }

  char inline_[kInlineBytes + 1];
  size_t size_ = 0;
  std::string spill_;  // all of the text, once it outgrows inline_
};

}  // namespace bazi
