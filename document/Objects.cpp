// What the line layout needs of the objects that stand in a text: the size
// of an image and the image list's queries, and the form control objects
// with the list of those standing in one section.
#include "document/VeskSbs1.h"
#include "document/VeskSubs.h"

#include "platform/Forms.h"

// The picture loader adds fetching and natural sizes; until a picture is
// known the size given in the page is the one taken.
void TImageObj::UpdateImage(TSectionList& document, TCanvas&, const TFontObj& span, int available)
{
    Owner = &document;
    if (!SizeFixed && PercentWidth)
        ImageWidth = MulDiv(available, SpecWidth, 100);
    ObjWidth = ImageWidth;
    ObjHeight = ImageHeight;
    HasBorder = !span.UrlTarget().Url.empty() && !NoBorder;
    if (HasBorder) {
        ObjWidth += 2;
        ObjHeight += 2;
    }
}

// The picture loader draws the picture; until then painting only records
// where it would stand: its frame's top by the alignment, inside the border.
void TImageObj::PaintImage(TCanvas&, int x, int top, int baseline, const TFontObj& span)
{
    int frameTop = top;
    if (ImageAlign == TImageAlign::Bottom)
        frameTop = baseline - ObjHeight;
    else if (ImageAlign == TImageAlign::Middle)
        frameTop = baseline + span.Descent() - span.FontHeight() / 2 - ObjHeight / 2;
    int border = HasBorder ? 1 : 0;
    DrawX = x + border;
    DrawY = frameTop + border;
}

TImageObj* TImageObjList::ImageAt(int index) const
{
    for (const TImageObj& image : *this)
        if (image.TextPos == index)
            return const_cast<TImageObj*>(&image);
    return nullptr;
}

int TImageObjList::DistanceToImage(int index) const
{
    for (const TImageObj& image : *this)
        if (image.TextPos >= index)
            return image.TextPos - index;
    return NoObjectDistance;
}

TImageObj* TImageObjList::ImageHitTest(int x, int y, int& xInImage, int& yInImage) const
{
    for (const TImageObj& image : *this) {
        int border = image.HasBorder ? 2 : 0;
        int ix = x - image.DrawX;
        int iy = y - image.DrawY;
        if (ix >= 0 && iy >= 0 && ix < image.ObjWidth - border && iy < image.ObjHeight - border) {
            xInImage = ix;
            yInImage = iy;
            return const_cast<TImageObj*>(&image);
        }
    }
    return nullptr;
}

int TImageObjList::WidthAt(int index, int& align) const
{
    const TImageObj* image = ImageAt(index);
    align = image ? CodeValue(image->ImageAlign) : -1;
    return image ? image->ObjWidth : -1;
}

int TImageObjList::HeightAt(int index, int& align) const
{
    const TImageObj* image = ImageAt(index);
    align = image ? CodeValue(image->ImageAlign) : -1;
    return image ? image->ObjHeight : -1;
}

TFormControlObj::TFormControlObj(TSectionList* document, int position) : TextPos(position), Document(document) {}

TFormControlObj::~TFormControlObj() = default;

TWinControl* TFormControlObj::TheControl() { return Control.get(); }

void TFormControlObj::ResetControl() {}

bool TFormControlObj::GetSubmission(int, std::string&) { return false; }

void TFormControlObj::SizeControl(TCanvas&) {}

void ThtmlForm::SizeControls(TCanvas& canvas)
{
    for (TFormControlObj& control : Controls)
        control.SizeControl(canvas);
}

int TFormControlList::DistanceToControl(int index) const
{
    for (const TFormControlObj* control : Items)
        if (control->TextPos >= index)
            return control->TextPos - index;
    return NoObjectDistance;
}

TFormControlObj* TFormControlList::ControlAt(int index) const
{
    for (TFormControlObj* control : Items)
        if (control->TextPos == index)
            return control;
    return nullptr;
}

int TFormControlList::ControlWidthAt(int index) const
{
    const TFormControlObj* control = ControlAt(index);
    return control && control->Control ? control->Control->Width() : 0;
}

int TFormControlList::ControlHeightAt(int index, bool& sitsOnBaseline) const
{
    const TFormControlObj* control = ControlAt(index);
    sitsOnBaseline = control && control->SitsOnBaseline;
    return control && control->Control ? control->Control->Height() : 0;
}
