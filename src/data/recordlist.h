// A list of records in creation order. A for-each visits records in that order; the body may
// delete any record, the one being visited included, and the visit goes on with the record that
// follows it, as the game's loops expect. Deleted records vanish from every later visit at once.
#pragma once

#include <cstddef>
#include <list>
#include <type_traits>

namespace data {

template <class T>
class RecordList {
 public:
  // A new record with every field 0, at the end of the list.
  T& create() {
    nodes_.push_back(Node{});
    ++live_;
    return nodes_.back().record;
  }

  // Deletes a record of this list. Safe inside `each`, also for the record being visited; there
  // it costs nothing, as the record is only marked and removed once the outermost visit ends.
  void erase(const T& record) {
    if (depth_ > 0) {
      Node& n = nodeOf(record);
      if (!n.dead) {
        n.dead = true;
        --live_;
      }
      return;
    }
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it) {
      if (&it->record != &record || it->dead) continue;
      --live_;
      nodes_.erase(it);
      return;
    }
  }

  void clear() {
    if (depth_ > 0) {
      for (Node& n : nodes_) n.dead = true;
      live_ = 0;
    } else {
      nodes_.clear();
      live_ = 0;
    }
  }

  // Visits every live record in creation order; `f(record)` may create and delete records.
  // Records created during the visit are visited too, as they join the end of the list.
  template <class F>
  void each(F&& f) {
    ++depth_;
    for (auto it = nodes_.begin(); it != nodes_.end(); ++it)
      if (!it->dead) f(it->record);
    if (--depth_ == 0) sweep();
  }
  template <class F>
  void each(F&& f) const {
    for (const Node& n : nodes_)
      if (!n.dead) f(n.record);
  }

  std::size_t size() const { return live_; }
  bool empty() const { return live_ == 0; }
  // The n-th live record (0-based) in creation order, or nullptr.
  T* at(std::size_t n) {
    for (Node& node : nodes_)
      if (!node.dead && n-- == 0) return &node.record;
    return nullptr;
  }
  const T* at(std::size_t n) const { return const_cast<RecordList*>(this)->at(n); }

 private:
  struct Node {
    T record{};
    bool dead = false;
  };
  // A record is the first member of its node, so the node is found from the record itself.
  static Node& nodeOf(const T& record) {
    static_assert(std::is_standard_layout_v<Node>, "records must be plain structs");
    return *reinterpret_cast<Node*>(const_cast<T*>(&record));
  }
  void sweep() {
    nodes_.remove_if([](const Node& n) { return n.dead; });
  }

  std::list<Node> nodes_;
  std::size_t live_ = 0;
  int depth_ = 0;
};

}  // namespace data
