#pragma once

// The root of the class library's objects; event handlers receive their
// sender as one.
class TObject {
public:
    virtual ~TObject() = default;
};
