#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Keeps a subscription alive; dropping it unsubscribes. Safe to outlive the event.
class Subscription {
 public:
  Subscription() = default;
  Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
  Subscription(Subscription&& o) noexcept : unsubscribe_(std::exchange(o.unsubscribe_, nullptr)) {}
  Subscription& operator=(Subscription&& o) noexcept {
    if (this != &o) {
      Reset();
      unsubscribe_ = std::exchange(o.unsubscribe_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;
  ~Subscription() { Reset(); }

  // Unsubscribes now.
  void Reset() {
    if (unsubscribe_) std::exchange(unsubscribe_, nullptr)();
  }
  bool active() const { return unsubscribe_ != nullptr; }

 private:
  std::function<void()> unsubscribe_;
};

// A notification with typed arguments. Handlers added while it is being raised run from the
// next raise; handlers removed while it is being raised are not called any more.
template <class... Args>
class Event {
 public:
  Event() : state_(std::make_shared<State>()) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  [[nodiscard]] Subscription Subscribe(std::function<void(Args...)> handler) {
    std::uint64_t id = state_->nextId++;
    state_->handlers.push_back({id, std::move(handler)});
    std::weak_ptr<State> weak = state_;
    return Subscription([weak, id] {
      if (auto s = weak.lock()) {
        auto& h = s->handlers;
        h.erase(std::remove_if(h.begin(), h.end(), [id](const Entry& e) { return e.id == id; }),
                h.end());
      }
    });
  }

  // A listener for the event's whole life, as a scene author binds a button to an operation: no
  // token to keep. Capture only what outlives the event, or weak references.
  void AddListener(std::function<void(Args...)> handler) {
    state_->handlers.push_back({state_->nextId++, std::move(handler)});
  }

  void Invoke(Args... args) {
    // Snapshot the ids so handlers may subscribe or unsubscribe during the call.
    std::shared_ptr<State> keep = state_;
    std::vector<std::uint64_t> ids;
    ids.reserve(keep->handlers.size());
    for (auto& e : keep->handlers) ids.push_back(e.id);
    for (std::uint64_t id : ids) {
      std::function<void(Args...)> fn;
      for (auto& e : keep->handlers)
        if (e.id == id) fn = e.fn;
      if (fn) fn(args...);
    }
  }

  std::size_t subscriberCount() const { return state_->handlers.size(); }

 private:
  struct Entry {
    std::uint64_t id;
    std::function<void(Args...)> fn;
  };
  struct State {
    std::vector<Entry> handlers;
    std::uint64_t nextId = 1;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
