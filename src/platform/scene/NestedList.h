#pragma once

// A scratch list per depth of nested calls (a moment that refreshes activity again, a callback that
// runs another list), kept from call to call, so that such calls allocate nothing once each depth
// has held its longest list. A lease takes the list of the next depth for its lifetime; leases end
// in the reverse order they began, as scopes do. The list keeps what the last lease left in it: a
// caller that wants it empty clears it, one that assigns over it reuses its elements.

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

template <class T>
class NestedList {
public:
    NestedList() {
        if (depth_ == lists_.size()) lists_.push_back(std::make_unique<std::vector<T>>());
        list_ = lists_[depth_++].get();
    }
    ~NestedList() { --depth_; }
    NestedList(const NestedList&) = delete;
    NestedList& operator=(const NestedList&) = delete;
    std::vector<T>& operator*() { return *list_; }

private:
    static inline std::vector<std::unique_ptr<std::vector<T>>> lists_;
    static inline size_t depth_ = 0;
    std::vector<T>* list_;
};

}  // namespace platform
