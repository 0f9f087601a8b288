#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace Tessaroo {

// A list with its storage inline, for results that must not allocate during
// play. Slots past size() stay unconstructed, so an empty list costs nothing
// to make. Pushing past the capacity is a logic error (asserted, then ignored).
template <class T, std::size_t N>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "FixedList holds plain values only");

public:
    using value_type = T;

    FixedList() {}
    FixedList(std::initializer_list<T> values) {
        for (const T& value : values) {
            push_back(value);
        }
    }

    void push_back(const T& value) {
        assert(_size < N);
        if (_size < N) {
            std::construct_at(_storage.items + _size, value);
            ++_size;
        }
    }
    void clear() { _size = 0; }

    std::size_t size() const { return _size; }
    bool empty() const { return _size == 0; }
    static constexpr std::size_t capacity() { return N; }

    const T& operator[](std::size_t i) const { return _storage.items[i]; }
    T& operator[](std::size_t i) { return _storage.items[i]; }
    const T* begin() const { return _storage.items; }
    const T* end() const { return _storage.items + _size; }
    T* begin() { return _storage.items; }
    T* end() { return _storage.items + _size; }
    const T* data() const { return _storage.items; }

    bool contains(const T& value) const { return std::find(begin(), end(), value) != end(); }

    friend bool operator==(const FixedList& a, const FixedList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    union Storage {
        Storage() {}
        T items[N];
    } _storage;
    std::size_t _size = 0;
};

}  // namespace Tessaroo
