// The process's picture memory budget. Everything runs on the user-interface
// thread, as the picture cache does.
#include "images/PictureBudget.h"

#include <utility>

namespace {

std::int64_t Limit = DefaultPictureMemoryLimit;
std::int64_t Used = 0;

}   // namespace

std::int64_t PictureMemoryLimit() { return Limit; }
void SetPictureMemoryLimit(std::int64_t bytes) { Limit = bytes < 0 ? 0 : bytes; }
std::int64_t PictureMemoryUsed() { return Used; }

TPictureCharge& TPictureCharge::operator=(TPictureCharge&& other) noexcept
{
    if (this != &other) {
        Release();
        Charged = std::exchange(other.Charged, 0);
    }
    return *this;
}

bool TPictureCharge::Add(std::int64_t bytes)
{
    if (bytes < 0 || bytes > Limit - Used) return false;
    Used += bytes;
    Charged += bytes;
    return true;
}

void TPictureCharge::Release()
{
    Used -= Charged;
    Charged = 0;
}
