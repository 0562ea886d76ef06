// The one-byte symbol codes of the HTML dialect: every tag start, tag end and
// attribute word, and the codes for text, unlisted words and end of input.
// The parser's vocabulary (parser/VeskVocab.h) owns the words and tables; the
// codes alone live here so that the attribute lists of this unit, which sit
// below the parser, are typed with them.
#pragma once

#include <cstdint>

// clang-format off (hand-laid tables)
enum THtmlSymbol : std::uint8_t {
    TagHtml = 0, TagTitle = 1, TagBody = 2, TagHead = 3, TagP = 4, EndP = 5,
    TagB = 6, EndB = 7, TagI = 8, EndI = 9, EndHtml = 10, EndTitle = 11,
    EndBody = 12, EndHead = 13, TagBr = 14, TagH = 15, EndH = 16, TagEm = 17,
    EndEm = 18, TagStrong = 19, EndStrong = 20, TagU = 21, EndU = 22, TagHr = 23,
    TagCite = 24, TagVar = 25, EndCite = 26, EndVar = 27, TagBase = 28, TagTt = 29,
    TagCode = 30, TagKbd = 31, TagSamp = 32, EndTt = 33, EndCode = 34, EndKbd = 35,
    EndSamp = 36, TagOl = 37, EndOl = 38, TagLi = 39, TagUl = 40, EndUl = 41,
    TagDir = 42, EndDir = 43, TagMenu = 44, EndMenu = 45, TagDl = 46, EndDl = 47,
    TagDd = 48, TagDt = 49, TagAddress = 50, EndAddress = 51, TagBlockQuote = 52,
    EndBlockQuote = 53, TagPre = 54, EndPre = 55, TagImg = 56, TagCenter = 57,
    EndCenter = 58, AttrUnlisted = 59, TagA = 60, EndA = 61, AttrHref = 62,
    AttrName = 63, AttrSrc = 64, AttrAlt = 65, AttrAlign = 66, LoneChar = 67,
    // 68 is never produced.
    TagUnlisted = 69, TextToken = 70, AttrText = 70, InputEnd = 71, AttrLink = 72,
    AttrBgColor = 73, AttrBackground = 74, TagTable = 75, EndTable = 76, TagTd = 77,
    EndTd = 78, TagTr = 79, EndTr = 80, TagTh = 81, EndTh = 82, AttrColSpan = 83,
    AttrRowSpan = 84, AttrBorder = 85, AttrCellPadding = 86, AttrCellSpacing = 87,
    AttrVAlign = 88, AttrWidth = 89, TagCaption = 90, EndCaption = 91, AttrStart = 92,
    TagButton = 93, TagInput = 94, AttrValue = 95, AttrType = 96, AttrCheckBox = 97,
    AttrRadio = 98, TagForm = 99, EndForm = 100, AttrMethod = 101, AttrAction = 102,
    AttrChecked = 103, AttrSize = 104, AttrMaxLength = 105, TagTextArea = 106,
    EndTextArea = 107, AttrCols = 108, AttrRows = 109, TagSelect = 110, EndSelect = 111,
    TagOption = 112, EndOption = 113, TagSelected = 114, AttrSelected = 114,
    AttrMultiple = 115, TagFont = 116, EndFont = 117, AttrColor = 118, AttrFace = 119,
    TagBaseFont = 120, AttrTransp = 121, TagSub = 122, EndSub = 123, TagSup = 124,
    EndSup = 125, AttrClear = 126, AttrIsMap = 127, TagBig = 128, EndBig = 129,
    TagSmall = 130, EndSmall = 131, AttrBorderColor = 132, TagMap = 133, EndMap = 134,
    TagArea = 135, AttrShape = 136, AttrCoords = 137, AttrNoHref = 138, AttrUseMap = 139,
    AttrHeight = 140, AttrPlain = 141, TagFrameSet = 142, EndFrameSet = 143,
    TagFrame = 144, AttrTarget = 145, TagNoFrames = 146, EndNoFrames = 147,
    AttrNoResize = 148, AttrScrolling = 149, AttrHSpace = 150, TagScript = 151,
    EndScript = 152, AttrLanguage = 153, TagDiv = 154, EndDiv = 155, TagS = 156,
    EndS = 157, TagStrike = 158, EndStrike = 159, AttrFrameBorder = 160,
    AttrMarginWidth = 161, AttrMarginHeight = 162, TagBgSound = 163, AttrLoop = 164,
    AttrOnClick = 165, TagWrap = 166, AttrWrap = 166, AttrNoShade = 167, TagMeta = 168,
    AttrHttpEquiv = 169, AttrContent = 170, AttrEncType = 171, SourceLineEnd = 172,
    // 173 is never produced.
};
// clang-format on

// The highest code of the dialect; symbol sets hold a few more bits (0 .. 175).
constexpr int LastHtmlSymbol = 173;
