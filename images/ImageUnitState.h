// Inside the picture unit: what its files share beyond the public header.
#pragma once

#include "images/Pictures.h"

#include <memory>

// Keeps a picture that was handed out but could not be cached, until the
// unit ends.
void KeepUncached(std::unique_ptr<TBitmapItem> item);
