#pragma once
// Holds the X clipboard (the CLIPBOARD selection) for as long as it lives,
// handing `text` to every program that pastes, as a user's copy in another
// program does. It answers on a connection and a thread of its own, so the
// test can press Ctrl+V meanwhile.

#include <atomic>
#include <string>
#include <thread>

struct _XDisplay;

namespace molvane::gui_test {

class ClipboardOwner {
 public:
  // `utf8` is offered as UTF8_STRING (and as STRING, the same bytes).
  explicit ClipboardOwner(std::string utf8);
  ~ClipboardOwner();
  ClipboardOwner(const ClipboardOwner&) = delete;
  ClipboardOwner& operator=(const ClipboardOwner&) = delete;

  // Whether it got the clipboard.
  [[nodiscard]] bool Owns() const { return owns_; }

 private:
  void Serve();

  std::string text_;
  _XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool owns_ = false;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace molvane::gui_test
