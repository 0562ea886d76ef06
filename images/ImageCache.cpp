// The picture cache and fetching a picture by name: from the cache, else
// from the application's answer or the file, then kept in the cache.
#include "images/Pictures.h"
#include "ImageUnitState.h"

#include "platform/Files.h"

#include <algorithm>
#include <cctype>

TStringBitmapList::TStringBitmapList() { SetSorted(true); }

int TStringBitmapList::AddObject(std::string key, std::unique_ptr<TBitmapItem> item)
{
    int index = TStringObjectList<TBitmapItem>::AddObject(std::move(key), std::move(item));
    ++Objects(index)->Users;
    return index;
}

TGraphic TStringBitmapList::Acquire(int index)
{
    TBitmapItem& item = *Objects(index);
    item.Age = 0;
    ++item.Users;
    return item.Graphic();
}

void TStringBitmapList::Release(std::string_view name)
{
    int index = 0;
    if (Find(ImageCacheKey(name), index)) --Objects(index)->Users;
}

// Removals walk from the last entry to the first.
void TStringBitmapList::SetMaxAge(int n)
{
    for (int i = Count() - 1; i >= 0; --i) {
        const TBitmapItem& item = *Objects(i);
        if (item.Age > n && item.Users <= 0) Delete(i);
    }
    MaxAge = n;
}

void TStringBitmapList::AgeAll()
{
    for (int i = Count() - 1; i >= 0; --i) {
        TBitmapItem& item = *Objects(i);
        ++item.Age;
        if (item.Age > MaxAge && item.Users <= 0) Delete(i);
    }
}

void TStringBitmapList::PurgeUnused()
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Objects(i)->Users <= 0) Delete(i);
}

std::string ImageCacheKey(std::string_view name)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!name.empty() && blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && blank(name.back()))
        name.remove_suffix(1);
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return key;
}

namespace {

// The memory of a bitmap's pixels (none for none).
std::int64_t PictureBytes(const TBitmap* bitmap)
{
    return bitmap ? 4 * std::int64_t(bitmap->Width()) * bitmap->Height() : 0;
}

// What a fetch found before it is cached: the picture (a bitmap or an
// animated GIF image), its mask and the mask's kind.
struct TFound {
    std::unique_ptr<TBitmap> Bitmap;
    std::unique_ptr<TGIFImage> Gif;
    std::unique_ptr<TBitmap> Mask;
    TMaskKind MaskKind = TMaskKind::None;
    bool NotAnimated = true;   // what the GIF reader's structure pass found
    explicit operator bool() const { return Bitmap || Gif; }
};

// A cache hit: the entry gets its user; a corner mask asked for is made on
// the entry now when it has none. The mask is always the entry's.
TGraphic FromCache(int index, TMaskKind& maskKind, TFetchOutcome& outcome)
{
    TStringBitmapList& cache = ImageCache();
    TGraphic graphic = cache.Acquire(index);
    TBitmapItem& item = *cache.Objects(index);
    outcome.FromCache = true;
    if (graphic.Bitmap) {
        if (item.MaskKind == TMaskKind::GifColour) {
            maskKind = TMaskKind::GifColour;
        } else if (maskKind == TMaskKind::Corner && !item.MaskBitmap && item.Charge.Add(PictureBytes(graphic.Bitmap))) {
            // A mask the budget has no room for is not made: the picture
            // is drawn without it.
            item.MaskBitmap = MakeColorMask(*graphic.Bitmap);
            if (item.MaskBitmap) item.MaskKind = TMaskKind::Corner;
        }
    }
    outcome.Mask = item.MaskBitmap.get();
    if (!outcome.Mask) maskKind = TMaskKind::None;
    return graphic;
}

// The application's answer: a memory stream with bytes, the marker for a
// picture that is not there yet, or nothing usable. The stream stays the
// application's.
TFound FromRequest(const std::string& name, const TImageRequest& request, TMaskKind maskKind, TFetchOutcome& outcome)
{
    TFound found;
    found.MaskKind = maskKind;
    TStream* stream = nullptr;
    request(name, stream);
    if (stream == &NotReadyStream()) {
        outcome.Pending = true;
        return found;
    }
    auto* memory = dynamic_cast<TMemoryStream*>(stream);
    if (!memory || !memory->Memory() || memory->Data().empty()) return found;
    std::span<const std::uint8_t> bytes = memory->Data();
    TImageKind kind = DetectImageKind(bytes.first(std::min<std::size_t>(bytes.size(), 11)));
    if (kind == TImageKind::Gif87 || kind == TImageKind::Gif89) {
        memory->SetPosition(0);
        found.Gif = GifFromStream(*memory, found.NotAnimated);
    }
    if (!found.Gif) found.Bitmap = LoadPictureStream(*memory, found.MaskKind, found.Mask);
    return found;
}

// A file that starts with a full GIF signature, "GIF87a" or "GIF89a".
bool StartsAsGif(std::string_view name)
{
    try {
        TFileStream file(name);
        char head[6] = {};
        if (file.Read(head, sizeof head) != sizeof head) return false;
        std::string_view sig(head, sizeof head);
        return sig == "GIF87a" || sig == "GIF89a";
    } catch (const std::exception&) {
        return false;
    }
}

// Without a request: GIF files by their extension (cut to six characters),
// or else by a full GIF signature; BMP, JPEG and PNG files by content
// whatever their name.
TFound FromFile(std::string_view name, TMaskKind maskKind)
{
    TFound found;
    found.MaskKind = maskKind;
    std::string ext = ExtractFileExt(name).substr(0, 6);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == ".gif" || StartsAsGif(name)) found.Gif = GifFromFile(name, found.NotAnimated);
    if (!found.Gif) found.Bitmap = LoadPictureWithMask(name, found.MaskKind, found.Mask);
    return found;
}

// A GIF image that does not animate becomes a plain bitmap with its mask.
// One that the structure pass counted as animated stays a GIF image, even
// when the full load kept a single frame.
void FlattenStillGif(TFound& found)
{
    if (!found.Gif || !found.NotAnimated) return;
    std::unique_ptr<TGIFImage> gif = std::move(found.Gif);
    if (!gif->GetBitmap()) return;
    found.Bitmap = std::make_unique<TBitmap>();
    found.Bitmap->Assign(*gif->GetBitmap());
    if (gif->AnyTransparent() && gif->GetMask()) {
        found.Mask = std::make_unique<TBitmap>();
        found.Mask->Assign(*gif->GetMask());
        found.MaskKind = TMaskKind::GifColour;
    } else if (found.MaskKind == TMaskKind::Corner) {
        found.Mask = MakeColorMask(*found.Bitmap);
    }
}

// The new entry has its first user. It is added empty and then given the
// picture, so that an add that fails frees nothing: the picture is handed
// out all the same, kept by the unit outside the cache.
TGraphic Cache(const std::string& key, TFound found)
{
    TGraphic graphic{found.Bitmap.get(), found.Gif.get()};
    auto item = std::make_unique<TBitmapItem>();
    // A GIF image charges its frames and surfaces itself. Past the budget,
    // no picture: the broken one shows.
    if (!item->Charge.Add(PictureBytes(found.Bitmap.get()) + PictureBytes(found.Mask.get()))) return {};
    item->MaskKind = found.Mask ? found.MaskKind : TMaskKind::None;
    item->Bitmap = std::move(found.Bitmap);
    item->Gif = std::move(found.Gif);
    item->MaskBitmap = std::move(found.Mask);
    auto empty = std::make_unique<TBitmapItem>();
    TBitmapItem* shell = empty.get();
    try {
        ImageCache().AddObject(key, std::move(empty));
    } catch (const std::bad_alloc&) {
        KeepUncached(std::move(item));
        return graphic;
    }
    item->Users = shell->Users;
    std::swap(*shell, *item);
    return graphic;
}

}   // namespace

TGraphic FetchPicture(std::string_view name, const TImageRequest& request, TMaskKind& maskKind, TFetchOutcome& outcome)
{
    outcome = {};
    if (name.empty()) {
        maskKind = TMaskKind::None;
        return {};
    }
    std::string key = ImageCacheKey(name);
    int index = 0;
    if (ImageCache().Find(key, index)) return FromCache(index, maskKind, outcome);
    TFound found = request ? FromRequest(std::string(name), request, maskKind, outcome) : FromFile(name, maskKind);
    FlattenStillGif(found);
    outcome.Mask = found.Mask.get();
    maskKind = found.Mask ? found.MaskKind : TMaskKind::None;
    if (!found) return {};
    TGraphic graphic = Cache(key, std::move(found));
    if (!graphic) {
        outcome.Mask = nullptr;
        maskKind = TMaskKind::None;
    }
    return graphic;
}
