// The document as stable, diffable text: one line per section with its kind
// and place, one per font span and per laid-out line below it, then the
// parse results, the anchors and the image maps.
#include "VeskPars.h"

#include "document/VeskSbs1.h"

#include <cstdio>

namespace {

std::string Quoted(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c >= 32 && c < 127) {
            out += ch;
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out + "\"";
}

std::string Hex32(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

std::string StyleLetters(TFontStyles style)
{
    std::string letters;
    if (style & fsBold) letters += 'B';
    if (style & fsItalic) letters += 'I';
    if (style & fsUnderline) letters += 'U';
    if (style & fsStrikeOut) letters += 'S';
    return letters.empty() ? "-" : letters;
}

// The class name and what only that class has.
std::string Kind(const TSectionBase& section)
{
    if (auto* item = dynamic_cast<const TOListItem*>(&section))
        return "TOListItem number=" + std::to_string(item->ItemNumber) + " style=" + Quoted(std::string(1, item->NumberStyle));
    if (dynamic_cast<const TDListItem*>(&section)) return "TDListItem";
    if (auto* item = dynamic_cast<const TUListItem*>(&section))
        return std::string("TUListItem") + (item->NoBullet ? " nobullet" : "");
    if (dynamic_cast<const TPreFormated*>(&section)) return "TPreFormated";
    if (dynamic_cast<const TSection*>(&section)) return "TSection";
    if (dynamic_cast<const TParagraphSpace*>(&section)) return "TParagraphSpace";
    if (auto* gap = dynamic_cast<const THeadingSpace*>(&section))
        return "THeadingSpace digit=" + std::to_string(gap->HeadingLevel);
    if (auto* rule = dynamic_cast<const THorzLine*>(&section)) {
        return "THorzLine thickness=" + std::to_string(rule->Thickness) + " width=" + std::to_string(rule->SpecWidth) +
               (rule->SpecWidthIsPercent ? "%" : "") + " align=" + std::to_string(CodeValue(rule->RuleAlign)) +
               (rule->Unshaded ? " noshade" : "") + (rule->HasRuleColor ? " color=" + Hex32(rule->RuleColor) : "");
    }
    return "TSectionBase";
}

void DumpSpans(std::string& out, const TSection& section)
{
    for (int i = 0; i < section.Fonts.Count(); ++i) {
        const TFontObj& span = section.Fonts[i];
        out += "  font " + std::to_string(i) + " pos=" + std::to_string(span.TextPos) + " face=" +
               Quoted(span.Font().Name()) + " size=" + std::to_string(span.Font().NormalSize) +
               (span.Font().Fixed ? " fixed" : "") + " style=" + StyleLetters(span.Font().Style()) +
               " color=" + Hex32(span.Font().Color()) + " shift=" + std::to_string(CodeValue(span.VShift));
        if (!span.UrlTarget().Url.empty() || !span.UrlTarget().Target.empty())
            out += " link=" + Quoted(span.UrlTarget().Url) + " target=" + Quoted(span.UrlTarget().Target);
        out += '\n';
    }
}

void DumpLines(std::string& out, const TSection& section)
{
    std::string_view text = section.Text();
    for (std::size_t i = 0; i < section.Lines.size(); ++i) {
        const LineRec& line = section.Lines[i];
        std::string_view part;
        if (line.Start >= 0 && line.Count >= 0 && std::size_t(line.Start) + std::size_t(line.Count) <= text.size())
            part = text.substr(std::size_t(line.Start), std::size_t(line.Count));
        out += "  line " + std::to_string(i) + " start=" + std::to_string(line.Start) + " count=" +
               std::to_string(line.Count) + " x=" + std::to_string(line.LineX) + " height=" +
               std::to_string(line.Height()) + " (" + std::to_string(line.SpaceBefore) + "+" +
               std::to_string(line.LineHeight) + "+" + std::to_string(line.SpaceAfter) + ") descent=" +
               std::to_string(line.MaxDescent) + " " + Quoted(part) + '\n';
    }
}

const char* AlignName(TImageAlign align)
{
    switch (align) {
    case TImageAlign::Top: return "top";
    case TImageAlign::Middle: return "middle";
    case TImageAlign::Bottom: return "bottom";
    case TImageAlign::FloatLeft: return "float-left";
    case TImageAlign::FloatRight: return "float-right";
    }
    return "?";
}

std::string PictureKind(const TGraphic& graphic)
{
    if (graphic.Gif) return "gif";
    if (!graphic.Bitmap) return "none";
    if (graphic.Bitmap == &PendingPicture()) return "pending";
    if (graphic.Bitmap == &BrokenPicture()) return "broken";
    return "bitmap";
}

std::string Size(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// Each image with its picture, sizes, alignment and where it was last drawn.
void DumpImages(std::string& out, const TSection& section)
{
    int i = 0;
    for (const TImageObj& image : section.Images) {
        TGraphic g = image.Graphic;
        out += "  image " + std::to_string(i++) + " pos=" + std::to_string(image.TextPos) + " src=" +
               Quoted(image.Source) + " picture=" + PictureKind(g);
        if (g.Bitmap)
            out += " " + Size(g.Bitmap->Width(), g.Bitmap->Height());
        else if (g.Gif)
            out += " " + Size(g.Gif->Width(), g.Gif->Height());
        out += " size=" + Size(image.ImageWidth, image.ImageHeight) + (image.SizeFixed ? "" : " open") +
               " obj=" + Size(image.ObjWidth, image.ObjHeight) + " align=" + AlignName(image.ImageAlign);
        if (image.Floating())
            out += " floatx=" + std::to_string(image.FloatX);
        out += " drawn=" + std::to_string(image.DrawX) + "," + std::to_string(image.DrawY) +
               " mask=" + std::to_string(CodeValue(image.MaskKind));
        if (image.HasBorder) out += " border";
        if (image.HSpace != 5) out += " hspace=" + std::to_string(image.HSpace);
        if (image.UseMap) out += " usemap=" + Quoted(image.UsedMapName);
        if (image.IsMap) out += " ismap";
        if (!image.Alt.empty()) out += " alt=" + Quoted(image.Alt);
        out += '\n';
    }
}

void DumpSection(std::string& out, const TSectionBase& section, int index)
{
    out += "section " + std::to_string(index) + " " + Kind(section) + " top=" + std::to_string(section.TopY) +
           " block=" + std::to_string(section.BlockHeight) + " paint=" + std::to_string(section.PaintHeight) +
           " first=" + std::to_string(section.FirstIndex) + " chars=" + std::to_string(section.CharCount);
    auto* text = dynamic_cast<const TSection*>(&section);
    if (!text) {
        out += '\n';
        return;
    }
    out += " justify=" + std::to_string(CodeValue(text->Justify)) + " level=" + std::to_string(text->ListLevel) +
           " list=" + std::to_string(CodeValue(text->ListKind)) + " clear=" + std::to_string(CodeValue(text->ClearMode)) + '\n';
    DumpSpans(out, *text);
    DumpLines(out, *text);
    DumpImages(out, *text);
}

int SectionIndex(const TSectionList& root, const TSectionBase* section)
{
    for (int i = 0; i < root.Count(); ++i)
        if (&root[i] == section) return i;
    return -1;
}

void DumpMaps(std::string& out, const TSectionList& root)
{
    for (const TMapItem& map : root.MapList) {
        out += "map " + Quoted(map.MapId) + " areas=" + std::to_string(map.AreaCount()) + '\n';
        for (int i = 0; i < map.AreaCount(); ++i)
            out += "  area " + std::to_string(i) + " href=" + Quoted(map.AreaLinks()[i]) + " target=" +
                   Quoted(map.AreaFrames()[i]) + '\n';
    }
}

}  // namespace

std::string DumpDocument(const TSectionList& root, const TAnchorList& anchors)
{
    std::string out;
    for (int i = 0; i < root.Count(); ++i) DumpSection(out, root[i], i);
    out += "title " + Quoted(ParsedTitle()) + '\n';
    out += "base " + Quoted(ParsedBase()) + " target " + Quoted(ParsedBaseTarget()) + '\n';
    out += "background " + Hex32(root.BackgroundColor) + " " + Quoted(root.BackgroundName) + " text " +
           Hex32(root.FontColor) + " link " + Hex32(root.HotSpotColor) + '\n';
    if (!root.BackgroundName.empty()) {
        out += "background picture " + Quoted(root.BackgroundName);
        if (root.BackgroundBitmap)
            out += " " + Size(root.BackgroundBitmap->Width(), root.BackgroundBitmap->Height());
        else
            out += root.BackgroundFetched ? " none" : " not fetched";
        out += '\n';
    }
    for (int i = 0; i < anchors.Count(); ++i) {
        int index = SectionIndex(root, anchors.Objects(i));
        out += "anchor " + Quoted(anchors.Strings(i)) + " section " + (index < 0 ? "none" : std::to_string(index)) + '\n';
    }
    DumpMaps(out, root);
    return out;
}
