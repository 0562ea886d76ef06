// Small classes and routines shared by the parser, the document model and the
// viewer, one header each: the owning list, tag attributes, link records,
// client-side image maps, the copy buffer, text helpers and drawing helpers.
#pragma once

#include "support/Attributes.h"
#include "support/CopyBuffer.h"
#include "support/Drawing.h"
#include "support/FreeList.h"
#include "support/MapItem.h"
#include "support/TextHelpers.h"
#include "support/UrlTarget.h"
