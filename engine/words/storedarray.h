// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

// An array that is either owned, while it is built, or a read-only view of
// memory kept alive elsewhere (a cache file read whole), read the same way
// in both cases: a lexicon searched from its cache costs no parsing.
// The builder's side keeps a vector's names, so that code filling it reads
// as it would for a vector. Only plain types are stored, which a file can
// hold as they are.
template <typename T> class TStoredArray
{
    static_assert(std::is_trivially_copyable_v<T>);

public:
    TStoredArray() = default;
    explicit TStoredArray(std::span<const T> AView) : FView(AView) {}
    // A copy would view the other's vector; a move keeps its buffer.
    TStoredArray(const TStoredArray&) = delete;
    TStoredArray& operator=(const TStoredArray&) = delete;
    TStoredArray(TStoredArray&&) noexcept = default;
    TStoredArray& operator=(TStoredArray&&) noexcept = default;

    // While built, before it is shared.
    void reserve(std::size_t ASize) { FOwned.reserve(ASize); }
    void resize(std::size_t ASize)
    {
        FOwned.resize(ASize);
        FView = FOwned;
    }
    void push_back(const T& AItem)
    {
        FOwned.push_back(AItem);
        FView = FOwned;
    }
    template <typename TIterator> void append(TIterator AFirst, TIterator ALast)
    {
        FOwned.insert(FOwned.end(), AFirst, ALast);
        FView = FOwned;
    }
    T& operator[](std::size_t AIndex) { return FOwned[AIndex]; }

    const T& operator[](std::size_t AIndex) const { return FView[AIndex]; }
    std::size_t size() const { return FView.size(); }
    const T* begin() const { return FView.data(); }
    const T* end() const { return FView.data() + FView.size(); }
    std::span<const T> View() const { return FView; }

private:
    std::vector<T> FOwned;
    std::span<const T> FView;
};
