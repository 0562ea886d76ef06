// The document root: document-wide state, defaults, scrolling, the placing
// of form controls out of sight, and layout and painting of the whole page
// with the animation timer held off while they run.
#include "document/VeskSubs.h"

#include "platform/Forms.h"
#include "platform/Memory.h"

#include <algorithm>

namespace {

constexpr int AnimationInterval = 50;

// A document at least this big (its texts and top sections, roughly) hands
// the memory it freed back to the system when it is cleared. A smaller one
// leaves it to the heap as the reserve for the next page, which then needs
// no fresh pages from the system: that reserve stays below this size.
constexpr std::size_t LargeDocument = 32u << 20;
constexpr std::size_t SectionBytes = sizeof(TSection);
constexpr std::size_t KeptReserve = 1u << 20;

std::string CutFace(std::string_view face) { return std::string(face.substr(0, FaceLimit)); }

TViewerCallbacks& NoViewer()
{
    static TNoViewer none;
    return none;
}

}   // namespace

TSectionList::TSectionList(TViewerCallbacks* viewer)
    : TCell(this, *this), AnimationTimer(std::make_unique<TTimer>()), FViewer(viewer ? viewer : &NoViewer())
{
    AnimationTimer->SetEnabled(false);
    AnimationTimer->SetInterval(AnimationInterval);
    AnimationTimer->OnTimer = [this](TObject*) { AnimationTick(); };
}

TSectionList::~TSectionList()
{
    // Sections go first: their objects may refer to the forms' controls.
    FreeAll();
    ReleaseBackground();
}

// The background's cache entry loses this document as a user, if it was one.
void TSectionList::ReleaseBackground()
{
    if (!BackgroundCacheName.empty()) ImageCache().Release(BackgroundCacheName);
    BackgroundCacheName.clear();
}

void TSectionList::Clear()
{
    bool large = Texts.Bytes() + static_cast<std::size_t>(Count()) * SectionBytes >= LargeDocument;
    // The background picture belongs to the picture cache.
    BackgroundBitmap = nullptr;
    ReleaseBackground();
    BackgroundName.clear();
    BackgroundFetched = false;
    ClearSections();
    Texts.Clear();
    std::vector<LineRec>().swap(LineScratch);
    FormControls.clear();
    Forms.Clear();
    ++ClearCount;
    AnimatedImages.clear();
    SelStart = 0;
    SelEnd = 0;
    Utf8Declared = false;
    ValidUtf8Text = false;
    MapList.Clear();
    PendingImages.clear();
    if (large) ReturnFreeMemory(KeptReserve);
}

void TSectionList::SetViewer(TViewerCallbacks* viewer) { FViewer = viewer ? viewer : &NoViewer(); }

void TSectionList::SetDefaults(const TDocumentDefaults& defaults)
{
    FontName = CutFace(defaults.FontName);
    PreFontName = CutFace(defaults.PreFontName);
    FontSize = defaults.FontSize;
    FontColor = defaults.FontColor;
    HotSpotColor = defaults.HotSpotColor;
    SetBackgroundColor(defaults.BackgroundColor);
    RefreshCellFonts();
}

void TSectionList::SetBackgroundColor(TColor color)
{
    BackgroundColor = color;
    FViewer->BackgroundChanged();
}

void TSectionList::SetBackgroundName(std::string_view name)
{
    BackgroundBitmap = nullptr;
    BackgroundName = std::string(name);
    BackgroundFetched = false;
}

bool TSectionList::IsPendingImage(std::string_view name) const
{
    for (const TPendingImage& pending : PendingImages)
        if (SameText(pending.Name, name)) return true;
    return false;
}

TGraphic TSectionList::FetchImage(std::string_view name, TMaskKind& maskKind, TFetchOutcome& outcome)
{
    TImageRequest request;
    if (FViewer->HandlesImageRequests())
        request = [this](const std::string& src, TStream*& stream) { FViewer->ImageRequested(src, stream); };
    return FetchPicture(name, request, maskKind, outcome);
}

TBitmap* TSectionList::FetchBackground()
{
    if (!ViewImages || BackgroundName.empty() || BackgroundFetched || BackgroundBitmap) return BackgroundBitmap;
    std::string name = BackgroundName;
    if (!FViewer->HandlesImageRequests()) name = FViewer->ExpandLinkName(name);
    TMaskKind maskKind = TMaskKind::None;
    TFetchOutcome outcome;
    TGraphic picture = FetchImage(name, maskKind, outcome);
    if (picture && BackgroundCacheName.empty()) BackgroundCacheName = ImageCacheKey(name);
    BackgroundBitmap = picture.Bitmap;
    if (outcome.Pending) PendingImages.push_back({name, nullptr});
    BackgroundFetched = true;
    return BackgroundBitmap;
}

void TSectionList::ForgetSections(const TSectionSet& sections)
{
    std::unordered_set<const TImageObj*> images;
    for (const TSectionBase* section : sections)
        if (auto* text = dynamic_cast<const TSection*>(section))
            for (const TImageObj& image : text->Images)
                images.insert(&image);
    if (!images.empty()) {
        std::erase_if(PendingImages, [&](const TPendingImage& p) { return p.Image && images.count(p.Image); });
        std::erase_if(AnimatedImages, [&](const TGIFImage* gif) {
            for (const TImageObj* image : images)
                if (image->Graphic.Gif == gif) return true;
            return false;
        });
    }
    FViewer->SectionsRemoved(sections);
}

void TSectionList::SetScrollY(int y)
{
    if (y == ScrollY) return;
    ScrollY = y;
    ControlsMoved = true;
    // The next paint finds out which controls are still in view.
    for (ThtmlForm& form : Forms)
        for (TFormControlObj& control : form.Controls)
            control.Placed = false;
}

void TSectionList::PlaceFormControls()
{
    if (FormControls.empty()) return;
    bool focusInPage = false;
    if (TWinControl* focus = FocusedControl())
        for (TFormControlObj* control : FormControls)
            if (control->TheControl() == focus) {
                focusInPage = true;
                break;
            }
    // A focused control must stay able to hold the focus: out of sight, not hidden.
    if (focusInPage) {
        ParkFormControls();
        return;
    }
    for (TFormControlObj* control : FormControls)
        if (!control->Placed && control->Control) control->Control->SetVisible(false);
}

void TSectionList::ParkFormControls()
{
    for (TFormControlObj* control : FormControls) {
        if (control->Placed || !control->Control) continue;
        TWinControl& platform = *control->Control;
        // Moved first, so that a control is never shown in view on its way out.
        platform.SetBounds(ParkedLeft, platform.Top(), platform.Width(), platform.Height());
        platform.SetVisible(true);
    }
}

int TSectionList::GetSectionTop(int index) const
{
    if (index <= 0 || Count() <= 1) return 0;
    int last = std::min(index, Count() - 1);
    int top = 0;
    for (int i = 0; i < last; ++i)
        top += (*this)[i].BlockHeight;
    return top;
}

int TSectionList::LayoutCell(const TMeasuringDevice& device, int y, int width, int& maxWidth, int& curs)
{
    SetMeasuringDevice(device);
    AnimationTimer->SetEnabled(false);
    SizeFormControls(device);
    int height = TCell::LayoutCell(device, y, width, maxWidth, curs);
    RestartAnimations();
    ResumeAnimation();
    PlaceFormControls();
    return height;
}

int TSectionList::PaintCell(TCanvas& canvas, const TRect& clip, int clipWidth, int x, int y)
{
    AnimationTimer->SetEnabled(false);
    ClearPaintedPictures();
    // On an 8-bit display every picture was mapped onto the shared palette.
    const TPalette* previous = nullptr;
    if (SharedPalette()) {
        previous = SelectPalette(canvas, SharedPalette(), true);
        RealizePalette(canvas);
    }
    int bottom = 0;
    try {
        bottom = TCell::PaintCell(canvas, clip, clipWidth, x, y);
    } catch (...) {
        if (SharedPalette()) SelectPalette(canvas, previous, true);
        throw;
    }
    if (SharedPalette()) SelectPalette(canvas, previous, true);
    if (ControlsMoved) {
        PlaceFormControls();
        ControlsMoved = false;
    }
    ResumeAnimation();
    return bottom;
}

void TSectionList::SetMeasuringDevice(const TMeasuringDevice& device)
{
    if (device == MeasuringDevice()) return;
    SharedFonts.SetDevice(device);
    RemeasureCellFonts();
    LayoutInputsChanged();
}

void TSectionList::SetViewImages(bool value)
{
    if (value == ViewImages) return;
    ViewImages = value;
    LayoutInputsChanged();
}

void TSectionList::SetCharSet(TFontCharset value)
{
    if (value == CharSet) return;
    CharSet = value;
    LayoutInputsChanged();
}

// A control that comes out of its sizing another size than it went in
// changes the lines it stands in.
void TSectionList::SizeFormControls(const TMeasuringDevice& device)
{
    bool resized = false;
    for (ThtmlForm& form : Forms)
        resized = form.SizeControls(device) || resized;
    if (resized) LayoutInputsChanged();
}

// Every layout starts the animations again from frame 1 with a fresh play count.
void TSectionList::RestartAnimations()
{
    for (TGIFImage* image : AnimatedImages) {
        image->SetCurrentFrame(1);
        image->SetAnimate(false);
        image->SetAnimate(true);
    }
}

// A paint marks again the pictures it draws (every section in view is
// painted, whatever part of the surface is repainted).
void TSectionList::ClearPaintedPictures()
{
    for (TGIFImage* image : AnimatedImages)
        image->Painted = false;
}

// The timer's event: the pictures drawn in view step when their frame's
// time is up. A viewer out of sight (its window closed or minimised) holds
// them where they are.
void TSectionList::AnimationTick()
{
    TControl* window = FViewer->PaintWindow();
    if (window && !window->OnScreen()) return;
    for (TGIFImage* image : AnimatedImages)
        if (image->Painted) image->Tick(window);
    AnimationTimer->SetInterval(AnimationInterval);
}

void TSectionList::ResumeAnimation()
{
    if (!AnimatedImages.empty()) AnimationTimer->SetEnabled(true);
}
