// Loading documents, positions and anchors, following links, the history.
#include "HTMLVesk.h"
#include "PageAccess.h"
#include "ScopeExit.h"

#include "parser/VeskPars.h"

#include "platform/Accessible.h"
#include "platform/Files.h"

#include <algorithm>

namespace {

// The anchor part of a name after its first "#" (at most 255 characters),
// and the file name before it.
void SplitAnchor(const std::string& name, std::string& file, std::string& anchor)
{
    std::size_t hash = name.find('#');
    if (hash == std::string::npos) {
        file = name;
        anchor.clear();
        return;
    }
    file = name.substr(0, hash);
    anchor = name.substr(hash + 1, 255);
}

// The extension from the last "." after the last separator, in capitals and
// cut to five characters (so ".HTMLX" counts as ".HTML").
std::string LinkExtension(const std::string& name) { return UpperCase(ExtractFileExt(name).substr(0, 5)); }

}   // namespace

void ThtmlVesk::LoadFromFile(const std::string& name) { LoadAndRecord(name, TFileKind::Html); }
void ThtmlVesk::LoadImageFile(const std::string& name) { LoadAndRecord(name, TFileKind::Picture); }
void ThtmlVesk::LoadTextFile(const std::string& name) { LoadAndRecord(name, TFileKind::PlainText); }

// Notes what is being left before LoadDocument overwrites it. If the load throws, BumpHistory is
// not reached and the history stays as it was.
void ThtmlVesk::LoadAndRecord(const std::string& name, TFileKind kind)
{
    if (FProcessing || name.empty()) return;
    std::string oldFile = CurrentFile, oldTitle = Title;
    TDocPosition oldPos = GetPosition();
    TFileKind oldKind = FileKind;
    LoadDocument(name, kind);
    // Loading "a.htm#x" while a.htm is already shown moves the view but adds no entry.
    if (CurrentFile != oldFile || FileKind != oldKind) BumpHistory(oldFile, oldTitle, oldKind, oldPos);
}

// A missing file raises before anything is cleared, so the old document stays. A parse that raises
// still ends in a laid-out page, and the exception then goes on to the caller.
void ThtmlVesk::LoadDocument(const std::string& name, TFileKind kind)
{
    TCursor savedCursor = Screen().Cursor();
    Screen().SetCursor(crHourGlass);
    std::string file, anchor;
    SplitAnchor(name, file, anchor);
    // A refresh left from the previous page must not fire for this one; HandleMeta sets the delay
    // anew during the parse.
    RefreshDelay = 0;
    {
        SetProcessing(true);
        TScopeExit restore([&] {
            Screen().SetCursor(savedCursor);
            SetProcessing(false);
        });
        if (!FileExists(file)) throw EInOutError("Can't locate file: " + file);
        DocumentRoot->Clear();
        ImageCache().AgeAll();
        DocumentRoot->SetDefaults(FDefaults);
        AnchorList.Clear();
        CaretIndex = 0;
        SelAnchor = -1;
        std::exception_ptr parseError;
        try {
            ParseDocument(file, kind);
        } catch (...) {
            parseError = std::current_exception();
        }
        // The document is finished whether or not the parse raised.
        std::string oldFile = CurrentFile;
        CurrentFile = ExpandFileName(file);
        FileKind = kind;
        FinishLoading();
        // Must follow FinishLoading: scrolling is clamped to the DocHeight that the new layout
        // gives. Without an anchor, reloading the same file does not send the view back to the
        // top.
        if (!anchor.empty()) {
            PositionTo(anchor);
        } else if (CurrentFile != oldFile) {
            ScrollTo(0);
            HScrollBar.SetPosition(0);
        }
        PaintPanel.Invalidate();
        if (parseError) std::rethrow_exception(parseError);
    }
    // Only after a load that raised nothing.
    if (RefreshDelay > 0 && OnMetaRefresh) OnMetaRefresh(this, RefreshDelay, RefreshUrl);
}

void ThtmlVesk::ParseDocument(const std::string& file, TFileKind kind)
{
    TBuildEvents events;
    events.Sender = this;
    // The handler only borrows the parameters; the unique_ptr frees them when the lambda returns.
    if (OnInclude)
        events.OnInclude = [this](const std::string& command, std::unique_ptr<TStringList> params,
                                  std::string& buffer) { OnInclude(this, command, *params, buffer); };
    switch (kind) {
    case TFileKind::Html:
        if (OnSoundRequest) OnSoundRequest(this, "", 0, true);
        events.OnSoundRequest = OnSoundRequest;
        // Goes through HandleMeta and not straight to the host, so a refresh is noticed even when
        // the host has no OnMeta handler.
        events.OnMeta = [this](TObject*, const std::string& httpEq, const std::string& name,
                               const std::string& content) { HandleMeta(httpEq, name, content); };
        BuildFromFile(*DocumentRoot, AnchorList, file, events);
        break;
    case TFileKind::PlainText: BuildFromTextFile(*DocumentRoot, AnchorList, file, this); break;
    case TFileKind::Picture: {
        // A picture is shown as a page of one image tag, so layout and painting need no case of
        // their own for it.
        std::string source = ("<img src=\"" + file + "\">").substr(0, 255);
        BuildFromBuffer(*DocumentRoot, AnchorList, source, events);
        break;
    }
    }
}

void ThtmlVesk::FinishLoading()
{
    Title = ParsedTitle();
    Base = ParsedBase().empty() ? DefaultBase : ParsedBase();
    BaseTarget = ParsedBaseTarget();
    // DrawDocument paints nothing while Busy is set. It is a flag, not a count: DoLayout has
    // already cleared it when it returns here.
    Busy = true;
    TScopeExit idle([this] { Busy = false; });
    DocumentRoot->FetchBackground();
    DoLayout();
    Access->Invalidate();
    AccessibleContentChanged(*this);
}

void ThtmlVesk::DoLayout()
{
    MaxDocWidth = 0;
    int curs = 0;
    Busy = true;
    TScopeExit idle([this] { Busy = false; });
    // Goes by the style, not by whether the bar is showing, so its coming or going does not move
    // the line breaks. Framed, 640 wide, margin 10 and bar 16 give 640 - 3 - 20 - 16 = 601.
    bool vertical = FScrollBars == TScrollStyle::ssVertical || FScrollBars == TScrollStyle::ssBoth;
    int width = LayoutWidthOf(Width(), FBorderStyle != THTMLBorderStyle::htNone, vertical, FMarginWidth, BarThickness);
    // Measured for the screen the page shows on: at a pixel ratio of 2 the
    // glyphs are made at twice the resolution, and layout takes what they
    // measure there.
    int height = DocumentRoot->LayoutCell(PaintPanel.MeasuringDevice(), FMarginHeight, width, MaxDocWidth, curs);
    DocHeight = height + (vertical ? 2 : 1) * FMarginHeight;
    // Comes last because it decides on the bars from the DocHeight and MaxDocWidth just found.
    ArrangeScrollBars();
}

// The place is kept as a section and an offset into it, since the same Y may show other text once
// the lines break differently.
void ThtmlVesk::RelayoutKeepPosition()
{
    if (FProcessing) return;
    SetProcessing(true);
    TScopeExit restore([this] { SetProcessing(false); });
    TDocPosition position = GetPosition();
    DoLayout();
    SetPosition(position);
}

// Packs the index of the section at the top of the view above 16 bits of offset into it: 40 below
// the top of section 3 gives 3 * 65536 + 40 = 196648. Gives 0 when no section is found there.
TDocPosition ThtmlVesk::GetPosition()
{
    int y = GetScrollPos();
    int top = 0, index = 0;
    if (!DocumentRoot->FindSectionAtY(y, top, index)) return 0;
    return TDocPosition(index) * 65536 + ((y - top) & 65535);
}

// Unpacks what GetPosition made: 196648 is section 3, offset 40, added to that section's present
// top. A negative position, or a section the document no longer has, leaves the view alone.
void ThtmlVesk::SetPosition(TDocPosition position)
{
    if (position < 0) return;
    TDocPosition index = position >> 16;
    if (index < DocumentRoot->Count()) ScrollTo(DocumentRoot->GetSectionTop(int(index)) + int(position & 65535));
}

// Bar, document and surface are moved together here, so that they agree on the clamped position.
void ThtmlVesk::ScrollTo(int y)
{
    y = ClampScroll(y, DocHeight, SurfaceHeight());
    VScrollBar.SetPosition(y);
    DocumentRoot->SetScrollY(y);
    PaintPanel.Invalidate();
}

void ThtmlVesk::SetScrollPos(int y)
{
    // Not ClampScroll: the lower bound comes first, so on a page shorter than
    // the surface y ends below 0, differs from the position and ScrollTo
    // puts the view back at the top.
    y = std::min(std::max(y, 0), DocHeight - SurfaceHeight());
    if (y != GetScrollPos()) ScrollTo(y);
}

// Takes the name with or without its "#" and looks it up in capitals. False means the view has not
// moved, which FollowLink uses to leave the history alone.
bool ThtmlVesk::PositionTo(const std::string& anchor)
{
    if (anchor.empty()) return false;
    std::string name = UpperCase(anchor[0] == '#' ? anchor.substr(1) : anchor);
    int index = 0;
    if (!AnchorList.Find(name, index)) return false;
    ScrollTo(AnchorList.Objects(index)->TopY);
    HScrollBar.SetPosition(0);
    return true;
}

// Without a handler the answer is false, and FollowLink goes on to follow the link itself.
bool ThtmlVesk::FireHotSpotClick()
{
    bool handled = false;
    if (OnHotSpotClick) OnHotSpotClick(this, TextAsUtf8(CurrentUrl), handled);
    return handled;
}

void ThtmlVesk::FollowLink()
{
    if (FireHotSpotClick()) return;
    // Taken before any move, so that the history can return to the place the link was clicked
    // from.
    TDocPosition oldPos = GetPosition();
    std::string link = CurrentUrl;
    if (!link.empty() && link[0] == '#') {
        if (PositionTo(link)) BumpHistory(CurrentFile, Title, FileKind, oldPos);
        return;
    }
    std::string anchor;
    std::size_t hash = link.find('#');
    if (hash != std::string::npos) {
        // The "#" stays with the anchor, so it can be put straight back on the name:
        // "guide.htm#setup" splits into "guide.htm" and "#setup".
        anchor = link.substr(hash, 255);
        link.erase(hash);
    }
    link = ExpandLinkName(link);
    std::string ext = LinkExtension(link);
    if (ext == ".HTM" || ext == ".HTML") {
        // A link into the page already shown only scrolls; with no anchor, PositionTo returns
        // false and nothing happens.
        if (link != CurrentFile) {
            LoadFromFile(link + anchor);
        } else if (PositionTo(anchor)) {
            BumpHistory(CurrentFile, Title, TFileKind::Html, oldPos);
        }
    } else if (ext == ".BMP" || ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || ext == ".PNG") {
        // The anchor is dropped for a picture. A link with any other extension does nothing here
        // and is left to OnHotSpotClick.
        LoadImageFile(link);
    }
}

std::string ThtmlVesk::ExpandLinkName(const std::string& link)
{
    return ExpandPageLink(link, {Base, FServerRoot, CurrentFile});
}

// Entry 0 is the newest and HistoryIndex the one being shown; the three lists run in parallel and
// must change together. The entry being left is updated, the newer ones are dropped, and the
// current page goes in front. With four entries and HistoryIndex 2, entries 0 and 1 go and three
// remain after the insert.
void ThtmlVesk::BumpHistory(const std::string& oldFile, const std::string& oldTitle, TFileKind oldKind,
                            TDocPosition oldPos)
{
    if (FHistoryMaxCount <= 0 || CurrentFile.empty()) return;
    if (oldFile == CurrentFile && oldKind == FileKind && oldPos == GetPosition()) return;
    if (HistoryFiles.Count() > 0 && !oldFile.empty()) {
        HistoryFiles.Put(HistoryIndex, oldFile);
        HistoryTitles.Put(HistoryIndex, oldTitle);
        HistoryPositions[HistoryIndex] = PositionObj{oldPos, oldKind};
        for (int i = 0; i < HistoryIndex; ++i) {
            HistoryFiles.Delete(0);
            HistoryTitles.Delete(0);
            HistoryPositions.Delete(0);
        }
    }
    HistoryIndex = 0;
    HistoryFiles.Insert(0, CurrentFile);
    HistoryTitles.Insert(0, Title);
    HistoryPositions.Insert(0, std::make_unique<PositionObj>(PositionObj{GetPosition(), FileKind}));
    // One entry was added, so one deletion is enough for lists that were within the limit. With a
    // limit of 3, index 3 goes, the oldest.
    if (HistoryFiles.Count() > FHistoryMaxCount) {
        HistoryFiles.Delete(FHistoryMaxCount);
        HistoryTitles.Delete(FHistoryMaxCount);
        HistoryPositions.Delete(FHistoryMaxCount);
    }
    if (OnHistoryChange) OnHistoryChange(this);
}

void ThtmlVesk::ClearHistory()
{
    bool had = HistoryFiles.Count() > 0;
    HistoryFiles.Clear();
    HistoryTitles.Clear();
    HistoryPositions.Clear();
    HistoryIndex = 0;
    if (had && OnHistoryChange) OnHistoryChange(this);
}

// Only notes the refresh; LoadDocument raises the event once the load is over. "5; url=next.htm"
// gives a delay of 5 and "next.htm". A delay of 0, a missing ";" or a missing "url=" is ignored.
void ThtmlVesk::HandleMeta(const std::string& httpEq, const std::string& name, const std::string& content)
{
    if (OnMeta) OnMeta(this, httpEq, name, content);
    if (!OnMetaRefresh || !SameText(httpEq, "refresh")) return;
    std::size_t semicolon = content.find(';');
    int delay = -1;
    if (semicolon == std::string::npos || !TryStrToInt(content.substr(0, semicolon), delay)) delay = -1;
    // Searched in lower case but cut from the original, so the address keeps its capitals.
    std::size_t url = LowerCase(content).find("url=");
    if (delay > 0 && url != std::string::npos) {
        RefreshUrl = content.substr(url + 4);
        RefreshDelay = delay;
    }
}

// No layout runs here, so the bars are reset by hand. The history is kept; ClearHistory empties
// that.
void ThtmlVesk::Clear()
{
    if (FProcessing) return;
    HasFocusedStop = false;
    DocumentRoot->Clear();
    DocumentRoot->SetDefaults(FDefaults);
    AnchorList.Clear();
    Base.clear();
    DefaultBase.clear();
    BaseTarget.clear();
    Title.clear();
    VScrollBar.SetMax(0);
    VScrollBar.SetVisible(false);
    VScrollBar.SetHeight(SurfaceHeight());
    HScrollBar.SetVisible(false);
    CaretIndex = 0;
    SelAnchor = -1;
    if (OnSoundRequest) OnSoundRequest(this, "", 0, true);
    PaintPanel.Invalidate();
}
