#pragma once
// What the window needs of the platform beyond the load and the query: the
// desktop's browser, for a link out of the shipped pages to the web. The
// program passes the real one; tests pass a fake.
//
// The port is called on the user-interface thread.

#include <string>

namespace bazi {

class Browser {
 public:
  virtual ~Browser() = default;
  // Opens an address (an encoded URL) in the default browser in a normal
  // window; the outcome is not looked at.
  virtual void open(const std::string& address) = 0;
};

}  // namespace bazi
