#pragma once
// A list of callbacks without arguments, called in the order they subscribed. A callback may
// subscribe or unsubscribe others while it runs; the change applies from the next notify().
#include <functional>
#include <utility>
#include <vector>

namespace core {

class Notifier {
public:
    using Callback = std::function<void()>;

    // Returns the token that unsubscribes this callback.
    int subscribe(Callback cb) {
        callbacks_.emplace_back(++lastToken_, std::move(cb));
        return lastToken_;
    }
    void unsubscribe(int token) {
        std::erase_if(callbacks_, [token](const auto& e) { return e.first == token; });
    }
    void notify() const {
        const auto snapshot = callbacks_;
        for (const auto& [token, cb] : snapshot) cb();
    }
    std::size_t size() const { return callbacks_.size(); }

private:
    std::vector<std::pair<int, Callback>> callbacks_;
    int lastToken_ = 0;
};

}  // namespace core
