// Objects behind the integer handles the game holds (pictures, open files, folder listings).
// Handles count up from 1 and are never handed out again, so a handle kept after its object went
// finds nothing rather than somebody else's; and only live objects are kept, so a game that makes
// and frees pictures or opens and closes files all day long holds only what it still has.
#pragma once

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class T>
class HandleTable {
 public:
  // The new object's handle; 0 (no object) once every handle has been used.
  int add(std::unique_ptr<T> object) {
    if (next_ == std::numeric_limits<int>::max()) return 0;
    slots_.push_back({next_, std::move(object)});
    return next_++;
  }
  T* find(int handle) const {
    const auto it = slot(handle);
    return it != slots_.end() && it->handle == handle ? it->object.get() : nullptr;
  }
  void remove(int handle) {
    const auto it = slot(handle);
    if (it != slots_.end() && it->handle == handle) slots_.erase(it);
  }
  std::size_t size() const { return slots_.size(); }

 private:
  struct Slot {
    int handle;
    std::unique_ptr<T> object;
  };
  // Slots stay in handle order, as handles only grow.
  typename std::vector<Slot>::const_iterator slot(int handle) const {
    return std::lower_bound(slots_.begin(), slots_.end(), handle,
                            [](const Slot& s, int h) { return s.handle < h; });
  }
  typename std::vector<Slot>::iterator slot(int handle) {
    return std::lower_bound(slots_.begin(), slots_.end(), handle,
                            [](const Slot& s, int h) { return s.handle < h; });
  }

  std::vector<Slot> slots_;
  int next_ = 1;
};

}  // namespace platform
