// One-dimensional arrays with an index range fixed when they are created: part
// of the runtime's services, though the program's own tables need none.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "runtime/errors.h"

namespace quol {

// Elements of a new array are value-initialised: empty strings, zeros, zeroed records.
template <typename Element>
class BoundedArray {
public:
    BoundedArray() = default;
    BoundedArray(int lower, int upper) { Create(lower, upper); }

    // Error 9 when upper < lower, 10 when the array already exists, 7 without memory.
    void Create(int lower, int upper) {
        if (upper < lower) RaiseError(error::kSubscriptOutOfRange);
        if (created_) RaiseError(error::kDuplicateDefinition);
        const auto count = static_cast<std::int64_t>(upper) - lower + 1;
        try {
            elements_.assign(static_cast<std::size_t>(count), Element{});
        } catch (const std::bad_alloc&) {
            RaiseError(error::kOutOfMemory);
        }
        lower_ = lower;
        upper_ = upper;
        created_ = true;
    }

    // Releases an existing array, then creates it anew, empty, with the new bounds.
    void Recreate(int lower, int upper) {
        Release();
        Create(lower, upper);
    }

    void Release() {
        elements_ = {};
        created_ = false;
    }

    bool Exists() const { return created_; }
    int Lower() const { return lower_; }
    int Upper() const { return upper_; }

    // Error 9 outside the bounds, or when the array does not exist.
    Element& operator[](int index) { return elements_[Offset(index)]; }
    const Element& operator[](int index) const { return elements_[Offset(index)]; }

private:
    std::size_t Offset(int index) const {
        if (!created_ || index < lower_ || index > upper_) RaiseError(error::kSubscriptOutOfRange);
        return static_cast<std::size_t>(static_cast<std::int64_t>(index) - lower_);
    }

    std::vector<Element> elements_;
    int lower_ = 0;
    int upper_ = -1;
    bool created_ = false;
};

}  // namespace quol
