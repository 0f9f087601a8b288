#pragma once

#include <algorithm>
#include <map>
#include <vector>

namespace Tessaroo {

// Small collection conveniences shared by the game's data code.
struct EverExtensions {
    template <class C>
    static bool IsNullOrEmpty(const C* collection) {
        return collection == nullptr || collection->empty();
    }

    // Removes the first occurrence of `value`; false when there was none.
    template <class T>
    static bool RemoveFirst(std::vector<T>& list, const T& value) {
        auto it = std::find(list.begin(), list.end(), value);
        if (it == list.end()) {
            return false;
        }
        list.erase(it);
        return true;
    }

    // For each element of `other`, removes its first occurrence from `list`.
    template <class T>
    static void EverRemoveList(std::vector<T>& list, const std::vector<T>& other) {
        for (const T& value : other) {
            RemoveFirst(list, value);
        }
    }

    template <class K, class V>
    static void Set(std::map<K, V>& dictionary, const K& key, const V& value) {
        dictionary.insert_or_assign(key, value);
    }

    // The value, or V's default when the key is missing.
    template <class K, class V>
    static V Get(const std::map<K, V>& dictionary, const K& key) {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? V{} : it->second;
    }
};

}  // namespace Tessaroo
