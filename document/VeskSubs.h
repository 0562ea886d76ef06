// The document model: the section interface, flows of sections (TCell) and
// the document root (TSectionList), fonts as spans, the indent manager that
// narrows lines beside floats and list levels, and the text section with its
// line layout. Images and form controls stand in the text as one character
// each; their full behaviour is added by their own units of this folder.
#pragma once

#include "document/Cell.h"
#include "document/Fonts.h"
#include "document/FormObjects.h"
#include "document/Images.h"
#include "document/IndentManager.h"
#include "document/Section.h"
#include "document/SectionList.h"
#include "document/Tables.h"
#include "document/TextStore.h"
#include "document/ViewerCallbacks.h"
