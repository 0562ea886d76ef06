// Pictures stored in the program: the two pictures of every picture list.
#pragma once

#include "platform/Forms.h"

#include <cstdint>
#include <span>
#include <string_view>

// The bytes of an embedded file by its name ("Form1_ImageList1_0.bmp"), empty
// when there is none.
std::span<const std::uint8_t> LauncherResource(std::string_view fileName);

// Fills a picture list with its two stored pictures, "<form>_<list>_0.bmp"
// (highlighted) and "..._1.bmp" (normal), each opaque.
void LoadImageList(TImageList& list, std::string_view form, std::string_view listName);
