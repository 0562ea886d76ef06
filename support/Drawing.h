// Drawing helpers shared by the document model and the viewer: text widths,
// wrapped text in a rectangle, 3D frames.
#pragma once

#include "platform/Colors.h"

#include <string_view>

class TCanvas;

// The width in pixels of the first count characters of the text in the
// canvas font.
int TextExtentWidth(const TCanvas& canvas, std::string_view text, int count);
// The text word-wrapped into the rectangle, one line per text height of "A",
// with the lines that do not fit below left out; a word wider than the
// rectangle is clipped. Lines go through TextRect, so a solid brush fills the
// rectangle behind each of them: callers set the brush they want.
void WrapTextInRect(TCanvas& canvas, int left, int top, int right, int bottom, std::string_view text);
// The one-pixel raised or sunken frame of tables and image borders. Its light
// edge depends on the document's background colour: light grey on a light
// background, the button highlight colour otherwise.
void Draw3DFrame(TCanvas& canvas, TColor background, int left, int top, int right, int bottom, bool raised);
