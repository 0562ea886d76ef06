/*
 * Fills a picture list from pictures embedded in the program, added in the order the buttons index
 * them.
 */
#include "Resources.h"

#include "platform/Graphics.h"

#include <string>

void LoadImageList(TImageList& list, std::string_view form, std::string_view listName)
{
    for (int i = 0; i < 2; ++i) {
        std::string name = std::string(form) + "_" + std::string(listName) + "_" + std::to_string(i) + ".bmp";
        std::span<const std::uint8_t> bytes = LauncherResource(name);
        // An empty span means no such name is embedded.
        if (bytes.empty()) throw EInvalidGraphic("Missing stored picture " + name);
        TBitmap picture;
        picture.LoadFromBytes(bytes);
        list.Add(picture, nullptr);
    }
}
