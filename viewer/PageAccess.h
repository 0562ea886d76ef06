// The page as assistive technology sees it: a tree of the document's blocks
// (paragraphs, headings, list items, rules, tables with rows and cells) in
// reading order, with the links, pictures and form controls standing in
// them, made from the document when first asked for after it changed.
#pragma once

#include "viewer/PageItems.h"

#include "platform/Accessible.h"

#include <string>
#include <string_view>
#include <vector>

class ThtmlVesk;

// Single-byte text of the document as the service reads it (UTF-8), an
// object's placeholder as U+FFFC: the one place text leaves the document.
std::string AccessibleText(const TSectionList& root, std::string_view text);

class TPageAccess : public TAccessibleContent {
public:
    explicit TPageAccess(ThtmlVesk& viewer) : Viewer(viewer) {}

    unsigned Generation() override;
    int NodeCount() override;
    const TAccessibleNode& Node(int index) override;
    TRect NodeBounds(int index) override;
    TRect CharacterBounds(int index, int offset) override;
    std::vector<int> LineStarts(int index) override;
    bool TextCaret(int index, int& caret, int& selStart, int& selEnd) override;
    int FocusedNode() override;
    int CaretNode() override;
    void DoAction(int index) override;
    void FocusNode(int index) override;

    // The document changed under the nodes: they are made anew when next asked for.
    void Invalidate() { Stale = true; }

private:
    // The node of a link or area, -1 when it has none.
    int NodeOfStop(const TFocusItem& stop);
    // What a node was made from, for what is asked of it later.
    struct TSource {
        TSection* Section = nullptr;   // a block of text
        TImageObj* Image = nullptr;    // a picture
        TFocusItem Stop;               // a link or an area
        bool IsStop = false;
        TSectionBase* Block = nullptr;   // a rule or a table
    };
    void Update();
    int Add(int parent, TAccessibleRole role, TSource source);
    void AddFlow(int parent, TCell& flow);
    void AddTable(int parent, ThtmlTable& table);
    void AddBlock(int parent, TSection& section, TAccessibleRole role, int level);
    void AddObjects(int block, TSection& section);
    int AddLink(int block, const TFocusItem& stop);
    void AddImageInput(int block, TImageObj& image, const std::vector<TFocusItem>& stops);
    int AddStop(int parent, TAccessibleRole role, const TFocusItem& stop, std::string name);
    std::string LinkName(const TFocusItem& stop) const;
    TRect DocumentBounds(int index);
    // A rectangle in surface X and document Y in the control's coordinates.
    TRect InControl(const TRect& r) const;

    ThtmlVesk& Viewer;
    std::vector<TAccessibleNode> Nodes;
    std::vector<TSource> Sources;
    unsigned Made = 0;           // the generation of the nodes
    unsigned MadeClears = ~0u;   // the document's ClearCount when they were made
    bool Stale = true;
    int OpenHeading = -1;   // while the tree is made: the level of the heading open, -1 none
};
