// A list of at most a fixed number of elements kept in place: filling one
// allocates nothing, so a line of the sounds file is read into it again and
// again at no cost but its parsing.
#pragma once

#include <array>
#include <cstddef>
#include <type_traits>

namespace quol::sounds {

template <typename Element, std::size_t Capacity>
class FixedList {
    static_assert(std::is_trivially_copyable_v<Element> &&
                  std::is_trivially_destructible_v<Element>);

public:
    // The room is left as it is, not filled with elements made for nothing:
    // a word's record holds hundreds of phonemes' room and is made for every
    // word looked up. Only the elements up to size() are ever read.
    FixedList() {}

    // The slot past the end taken as the new last element, as it was left:
    // the caller checks full() first and sets the whole element, which costs
    // less than clearing a large one each time.
    Element& Reuse() { return elements_[size_++]; }
    void clear() { size_ = 0; }

    bool full() const { return size_ == Capacity; }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const Element* data() const { return elements_.data(); }
    const Element* begin() const { return elements_.data(); }
    const Element* end() const { return elements_.data() + size_; }
    const Element& front() const { return elements_[0]; }
    const Element& operator[](std::size_t at) const { return elements_[at]; }

private:
    // A union's member is not made with it.
    union {
        std::array<Element, Capacity> elements_;
    };
    std::size_t size_ = 0;
};

}  // namespace quol::sounds
