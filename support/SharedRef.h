// A shared owner of one pointer's size for the many small parts of a
// document that share one object (the looks of font spans, the fonts of
// list markers). The count lives beside the object and is a plain integer:
// documents are built, laid out and freed on the one thread of the program.
#pragma once

#include <cstddef>
#include <utility>

template <class T>
class TSharedRef {
public:
    TSharedRef() = default;
    TSharedRef(const TSharedRef& other) : Box(other.Box)
    {
        if (Box) ++Box->Uses;
    }
    TSharedRef(TSharedRef&& other) noexcept : Box(std::exchange(other.Box, nullptr)) {}
    TSharedRef& operator=(TSharedRef other) noexcept
    {
        std::swap(Box, other.Box);
        return *this;
    }
    ~TSharedRef() { reset(); }

    // A new object made from the arguments, with this one owner.
    template <class... Args>
    static TSharedRef Make(Args&&... args)
    {
        TSharedRef made;
        made.Box = new TBox(std::forward<Args>(args)...);
        return made;
    }

    void reset()
    {
        if (Box && --Box->Uses == 0) delete Box;
        Box = nullptr;
    }
    T* get() const { return Box ? &Box->Value : nullptr; }
    T& operator*() const { return Box->Value; }
    T* operator->() const { return &Box->Value; }
    explicit operator bool() const { return Box != nullptr; }
    std::size_t use_count() const { return Box ? Box->Uses : 0; }
    friend bool operator==(const TSharedRef& a, const TSharedRef& b) { return a.Box == b.Box; }

private:
    struct TBox {
        template <class... Args>
        explicit TBox(Args&&... args) : Value(std::forward<Args>(args)...)
        {
        }
        T Value;
        std::size_t Uses = 1;
    };
    TBox* Box = nullptr;
};
