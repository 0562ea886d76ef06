// One budget for the decoded picture memory of the process: cached pictures
// and their masks, GIF frames, the surfaces of every animated copy. What
// holds such memory holds a charge for it; a charge that would pass the
// limit is refused, and the picture is then not made (or keeps the frames
// it has).
#pragma once

#include <cstdint>

constexpr std::int64_t DefaultPictureMemoryLimit = std::int64_t(512) << 20;

std::int64_t PictureMemoryLimit();
// Pictures already made keep their memory; only new charges see the limit.
void SetPictureMemoryLimit(std::int64_t bytes);
std::int64_t PictureMemoryUsed();

// Bytes charged against the budget while the charge lives.
class TPictureCharge {
public:
    TPictureCharge() = default;
    ~TPictureCharge() { Release(); }
    TPictureCharge(TPictureCharge&& other) noexcept : Charged(other.Charged) { other.Charged = 0; }
    TPictureCharge& operator=(TPictureCharge&& other) noexcept;
    TPictureCharge(const TPictureCharge&) = delete;
    TPictureCharge& operator=(const TPictureCharge&) = delete;

    // Adds bytes to the charge; false, and nothing added, when the budget
    // would pass its limit.
    [[nodiscard]] bool Add(std::int64_t bytes);
    void Release();
    std::int64_t Bytes() const { return Charged; }

private:
    std::int64_t Charged = 0;
};
