// Transparency masks, drawing through a mask, and the device-independent
// copy that turns a picture into one the display shows.
#include "images/Pictures.h"

#include "platform/Canvas.h"

#include <vector>

std::unique_ptr<TBitmap> MakeColorMask(const TBitmap& bitmap, bool useColor, TColor color)
{
    if (bitmap.Empty()) return nullptr;
    try {
        TColor key = useColor ? color : bitmap.Pixel(0, bitmap.Height() - 1);
        auto mask = std::make_unique<TBitmap>(bitmap.Width(), bitmap.Height());
        mask->SetMonochrome(true);
        // The copy onto a monochrome bitmap gives 1 where a pixel equals the
        // source's background colour, as the picture's own palette shows it.
        TCanvas source;
        source.SelectBitmap(const_cast<TBitmap*>(&bitmap));   // only read
        source.SelectPalette(bitmap.Palette());
        source.SetBkColor(PaletteRelative | (ColorToRGB(key) & 0xFFFFFF));
        BitBlt(mask->Canvas(), 0, 0, bitmap.Width(), bitmap.Height(), source, 0, 0, SRCCOPY);
        return mask;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void DrawMasked(TCanvas& canvas, const TBitmap& bitmap, const TBitmap& mask, int x, int y, int w, int h)
{
    // A printed page has no bitmap: its device takes the mask and picture pair.
    bool target = canvas.Bitmap() ? !canvas.Bitmap()->Monochrome() : canvas.Backend() != nullptr;
    if (!target || bitmap.Empty() || mask.Empty()) return;
    TColor oldBk = canvas.SetBkColor(clWhite);
    TColor oldText = canvas.SetTextColor(clBlack);
    // The mask first: opaque pixels of the target go black, transparent ones
    // keep the page (shrinking keeps the mask's white, the transparent).
    int oldMode = canvas.SetStretchBltMode(WHITEONBLACK);
    TCanvas maskCanvas;
    maskCanvas.SelectBitmap(const_cast<TBitmap*>(&mask));   // only read
    StretchBlt(canvas, x, y, w, h, maskCanvas, 0, 0, mask.Width(), mask.Height(), SRCAND);
    // Then the picture with its transparent pixels black, or-ed in. The copy
    // spares the source, which the cache shares.
    TBitmap opaque;
    opaque.Assign(bitmap);
    TCanvas& opaqueCanvas = opaque.Canvas();
    opaqueCanvas.SetBkColor(clBlack);     // the mask's white (transparent) becomes black
    opaqueCanvas.SetTextColor(clWhite);   // and its black keeps the picture
    BitBlt(opaqueCanvas, 0, 0, opaque.Width(), opaque.Height(), maskCanvas, 0, 0, SRCAND);
    canvas.SetStretchBltMode(COLORONCOLOR);
    StretchBlt(canvas, x, y, w, h, opaqueCanvas, 0, 0, opaque.Width(), opaque.Height(), SRCPAINT);
    canvas.SetStretchBltMode(oldMode);
    canvas.SetBkColor(oldBk);
    canvas.SetTextColor(oldText);
}

std::unique_ptr<TBitmap> MakeDisplayBitmap(std::unique_ptr<TBitmap> bitmap)
{
    if (!bitmap) return nullptr;
    TCanvas canvas;
    canvas.SelectBitmap(bitmap.get());
    canvas.SelectPalette(SharedPalette());
    std::unique_ptr<TBitmap> shown = TDib(canvas, *bitmap).ToDeviceBitmap();
    if (!shown->Palette()) shown->SetPalette(SharedPalette());   // copied; none on a 24-bit display
    return shown;
}

namespace {

constexpr int InfoHeaderSize = 40;

void Put16(std::uint8_t* p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void Put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

// Bits per pixel of the copy: the bitmap's depth, 16 and 32 kept as 24, a
// device bitmap at the display's.
int DibBits(const TBitmap& bitmap)
{
    switch (bitmap.PixelFormat()) {
    case TPixelFormat::pf1bit: return 1;
    case TPixelFormat::pf4bit: return 4;
    case TPixelFormat::pf8bit: return 8;
    case TPixelFormat::pfDevice: return DisplayBits() >= 24 ? 24 : DisplayBits();
    default: return 24;
    }
}

// The colour table of an indexed copy: the bitmap's palette, else the one
// selected in the context, else black and white for one bit; empty when
// there is none to index into.
std::vector<TPaletteEntry> ColorTable(const TCanvas& canvas, const TBitmap& bitmap, int bits)
{
    const TPalette* palette = bitmap.Palette() ? bitmap.Palette() : canvas.SelectedPalette();
    std::vector<TPaletteEntry> table;
    if (palette && palette->Count() > 0)
        table.assign(palette->Items().begin(), palette->Items().end());
    else if (bits == 1)
        table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    if (table.size() > (std::size_t(1) << bits)) table.resize(std::size_t(1) << bits);
    return table;
}

std::uint32_t Word(const TPaletteEntry& e)
{
    return 0xFF000000u | std::uint32_t(e.peRed) << 16 | std::uint32_t(e.peGreen) << 8 | e.peBlue;
}

// Nearest entries of a palette, remembered per colour in a small table
// indexed by a hash of the colour (a later colour of the same slot takes it).
class TNearest {
public:
    explicit TNearest(const TPalette& palette) : Palette(palette), Slots(SlotCount) {}
    int Index(std::uint32_t word)
    {
        word |= 0xFF000000u;
        Slot& s = Slots[(word * 2654435761u) >> (32 - SlotBits)];
        if (s.Word != word) {
            s.Word = word;
            s.Index = Palette.NearestIndex(RGB(int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)));
        }
        return s.Index;
    }

private:
    static constexpr int SlotBits = 12;
    static constexpr std::size_t SlotCount = std::size_t(1) << SlotBits;
    struct Slot {
        std::uint32_t Word = 0;   // no colour: every word looked up has its top byte set
        int Index = 0;
    };
    const TPalette& Palette;
    std::vector<Slot> Slots;
};

}   // namespace

TDib::TDib(TCanvas& canvas, const TBitmap& bitmap) : FWidth(bitmap.Width()), FHeight(bitmap.Height())
{
    int bits = DibBits(bitmap);
    std::vector<TPaletteEntry> table;
    if (bits <= 8) {
        table = ColorTable(canvas, bitmap, bits);
        if (table.empty()) bits = 24;   // nothing to index into: the colours are kept whole
    }
    std::size_t rowSize = (std::size_t(bits) * std::size_t(FWidth) + 31) / 32 * 4;
    std::size_t tableSize = bits <= 8 ? std::size_t(4) << bits : 0;
    FHeader.assign(InfoHeaderSize + tableSize, 0);
    std::uint8_t* h = FHeader.data();
    Put32(h, InfoHeaderSize);
    Put32(h + 4, std::uint32_t(FWidth));
    Put32(h + 8, std::uint32_t(FHeight));   // positive: rows bottom up
    Put16(h + 12, 1);
    Put16(h + 14, std::uint32_t(bits));
    Put32(h + 20, std::uint32_t(rowSize * std::size_t(FHeight)));
    for (std::size_t i = 0; i < table.size(); ++i) {
        std::uint8_t* e = h + InfoHeaderSize + 4 * i;
        e[0] = table[i].peBlue;
        e[1] = table[i].peGreen;
        e[2] = table[i].peRed;
    }
    FBits.assign(rowSize * std::size_t(FHeight), 0);
    if (bits == 24) {
        for (int y = 0; y < FHeight; ++y) {
            const std::uint32_t* src = bitmap.ScanLine(FHeight - 1 - y);
            std::uint8_t* row = FBits.data() + rowSize * std::size_t(y);
            for (int x = 0; x < FWidth; ++x, row += 3) {
                std::uint32_t p = src[x];
                row[0] = std::uint8_t(p);
                row[1] = std::uint8_t(p >> 8);
                row[2] = std::uint8_t(p >> 16);
            }
        }
        return;
    }
    TPalette indexes(table);
    TNearest nearest(indexes);
    for (int y = 0; y < FHeight; ++y) {
        const std::uint32_t* src = bitmap.ScanLine(FHeight - 1 - y);
        std::uint8_t* row = FBits.data() + rowSize * std::size_t(y);
        for (int x = 0; x < FWidth; ++x) {
            auto index = static_cast<std::uint8_t>(nearest.Index(src[x]));
            std::size_t bit = std::size_t(x) * std::size_t(bits);
            row[bit / 8] |= std::uint8_t(index << (8 - bits - int(bit % 8)));
        }
    }
}

int TDib::BitsPerPixel() const { return FHeader[14] | FHeader[15] << 8; }

std::unique_ptr<TBitmap> TDib::ToDeviceBitmap() const
{
    auto out = std::make_unique<TBitmap>(FWidth, FHeight);
    int bits = BitsPerPixel();
    std::size_t rowSize = FHeight > 0 ? FBits.size() / std::size_t(FHeight) : 0;
    std::uint32_t table[256] = {};
    for (int i = 0; bits <= 8 && i < (1 << bits); ++i) {
        const std::uint8_t* e = FHeader.data() + InfoHeaderSize + 4 * i;
        table[i] = Word({e[2], e[1], e[0], 0});
    }
    for (int y = 0; y < FHeight; ++y) {
        const std::uint8_t* row = FBits.data() + rowSize * std::size_t(FHeight - 1 - y);
        std::uint32_t* dst = out->ScanLine(y);
        if (bits == 24) {
            for (int x = 0; x < FWidth; ++x, row += 3)
                dst[x] = 0xFF000000u | std::uint32_t(row[2]) << 16 | std::uint32_t(row[1]) << 8 | row[0];
            continue;
        }
        unsigned mask = (1u << bits) - 1;
        for (int x = 0; x < FWidth; ++x) {
            std::size_t bit = std::size_t(x) * std::size_t(bits);
            dst[x] = table[(row[bit / 8] >> (8 - bits - int(bit % 8))) & mask];
        }
    }
    // A device bitmap of an 8-bit display holds only the shared palette's colours.
    if (const TPalette* shared = DisplayBits() <= 8 ? SharedPalette() : nullptr) {
        TNearest nearest(*shared);
        for (int y = 0; y < FHeight; ++y) {
            std::uint32_t* dst = out->ScanLine(y);
            for (int x = 0; x < FWidth; ++x)
                dst[x] = Word(shared->Entry(nearest.Index(dst[x])));
        }
    }
    return out;
}

void TDib::StretchTo(TCanvas& canvas, int x, int y, int w, int h, TRop rop) const
{
    std::unique_ptr<TBitmap> shown = ToDeviceBitmap();
    StretchBlt(canvas, x, y, w, h, shown->Canvas(), 0, 0, FWidth, FHeight, rop);
}
