// What is in effect while the sections of a document are made.
#pragma once

#include "document/Codes.h"

#include "platform/Graphics.h"

#include <cstdint>

class ThtmlForm;
class TSectionList;

// The builder owns one for each parse and hands it to every section it makes
// (and to the images and form controls in them): the document they are made
// for, whose store their texts grow in and whose shared fonts their spans
// take, the extra styles and the vertical shift that new font spans get, and
// the form that new controls join. Sections made outside a parse take one
// made for their document on the stack.
struct TBuildContext {
    explicit TBuildContext(TSectionList& document) : Document(document) {}

    TSectionList& Document;
    TFontStyles Style = 0;           // added to every new span: bold, italic, ...
    TVShift Shift = TVShift::None;   // of new spans
    ThtmlForm* Form = nullptr;       // the form new controls join
};
