// KEPSmallList: a list of pointers (or other trivially copyable values) that keeps its first N in
// the object itself and goes to the heap only beyond them: the graph's lists of a small command
// (its states, its transitions, a state's agents) cost no allocation of their own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

template <class T, std::size_t N>
class KEPSmallList {
  static_assert(std::is_trivially_copyable_v<T>, "the list copies its values as bytes");

 public:
  KEPSmallList() = default;
  KEPSmallList(const KEPSmallList& other) { Assign(other); }
  KEPSmallList& operator=(const KEPSmallList& other) {
    if (this != &other) {
      _size = 0;
      Assign(other);
    }
    return *this;
  }
  ~KEPSmallList() {
    if (_pItems != _local) delete[] _pItems;
  }

  void push_back(const T& value) {
    if (_size == _capacity) Grow(2 * static_cast<std::size_t>(_capacity));
    _pItems[_size++] = value;
  }
  void pop_back() { --_size; }
  void clear() { _size = 0; }
  std::size_t size() const { return _size; }
  bool empty() const { return _size == 0; }
  T& operator[](std::size_t i) { return _pItems[i]; }
  const T& operator[](std::size_t i) const { return _pItems[i]; }
  T& back() { return _pItems[_size - 1]; }
  T* begin() { return _pItems; }
  T* end() { return _pItems + _size; }
  const T* begin() const { return _pItems; }
  const T* end() const { return _pItems + _size; }
  std::span<const T> Items() const { return {_pItems, _size}; }
  /// Takes over the values of `other`, which is left empty; a block of its own on the heap changes
  /// hands without a copy. This list must be empty.
  void TakeFrom(KEPSmallList& other) {
    if (other._pItems != other._local) {
      if (_pItems != _local) delete[] _pItems;
      _pItems = other._pItems;
      _capacity = other._capacity;
      other._pItems = other._local;
      other._capacity = N;
    } else {
      Assign(other);
    }
    _size = other._size;
    other._size = 0;
  }
  /// Removes every value equal to `value`, keeping the order of the others.
  void Remove(const T& value) {
    _size = static_cast<std::uint32_t>(std::remove(begin(), end(), value) - begin());
  }

 private:
  void Grow(std::size_t capacity) {
    T* items = new T[capacity];
    std::memcpy(static_cast<void*>(items), _pItems, _size * sizeof(T));
    if (_pItems != _local) delete[] _pItems;
    _pItems = items;
    _capacity = static_cast<std::uint32_t>(capacity);
  }
  void Assign(const KEPSmallList& other) {
    if (other._size > _capacity) Grow(other._size);
    std::memcpy(static_cast<void*>(_pItems), other._pItems, other._size * sizeof(T));
    _size = other._size;
  }

  // Sizes in 32 bits: the header is two words, not three, in every small object that has a list.
  T* _pItems = _local;
  std::uint32_t _size = 0;
  std::uint32_t _capacity = N;
  T _local[N];
};
