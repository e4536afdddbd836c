// A map for the handful of entries the program keeps by window, menu or font: a vector of pairs
// searched from the front. For so few entries it is as quick as std::map, and far smaller in the exe
// (std::map brings its tree code for every key type). Keys are unique; the order is of no meaning.
// A pointer or reference to a value holds until the next insertion or erasure.
#pragma once

#include <utility>
#include <vector>

namespace plat {

template <class Key, class Value> class FlatMap {
  public:
    // The value stored for the key, or null.
    Value *Find(const Key &key) {
        for (auto &entry : entries_)
            if (entry.first == key)
                return &entry.second;
        return nullptr;
    }

    // The value stored for the key, added as Value{} when there is none.
    Value &operator[](const Key &key) {
        if (Value *value = Find(key))
            return *value;
        entries_.emplace_back(key, Value{});
        return entries_.back().second;
    }

    void Erase(const Key &key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.erase(it);
                return;
            }
    }

    // Erases every entry whose value the predicate accepts.
    template <class Predicate> void EraseValuesIf(Predicate accept) {
        std::erase_if(entries_, [&](const std::pair<Key, Value> &entry) { return accept(entry.second); });
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }

  private:
    std::vector<std::pair<Key, Value>> entries_;
};

} // namespace plat
