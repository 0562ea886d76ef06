// When what a layout remembers from one time to the next still holds.
// Layout is a function of the document, the width and its inputs: the
// measuring device, the fonts, the sizes of pictures and controls,
// ViewImages and CharSet. The document counts the changes of its inputs in
// one layout generation; every memo holds for the width it was made at and
// the mark it was stamped with.
#pragma once

// The table operation in progress (a table's layout or width range, with
// every table nested in it). What nested tables find out about their cells
// holds for one such operation, so each is worked out once in it.
struct TTableRun {
    unsigned Number = 0;   // numbers the outermost operations, from 1, below KeptMark
    int Depth = 0;         // table operations in progress, one inside the other
    int Measuring = 0;     // of them, how many are measuring their cells
};

// The document's layout generation and the marks its memos carry. A memo
// that holds while nothing changes is stamped Kept(); one that holds only
// within a table operation carries the operation's number. Generation marks
// have the top bit set, so the two never meet, and 0 is no memo at all.
class TLayoutMemos {
public:
    static constexpr unsigned KeptMark = 1u << 31;

    unsigned Generation() const { return Gen; }
    // Something layout depends on changed: every memo made before is void.
    void InputsChanged() { Gen = Gen + 1 < KeptMark ? Gen + 1 : 1; }

    // The mark for a memo made now; with memos off, one that never holds.
    unsigned Kept() const { return On ? KeptMark | Gen : 0; }
    bool Holds(unsigned mark) const { return On && mark == (KeptMark | Gen); }
    // Whether a memo holds now, or within the table operation under way.
    bool HoldsIn(const TTableRun& run, unsigned mark) const
    {
        return On && (mark == (KeptMark | Gen) || (run.Depth > 0 && mark == run.Number));
    }
    // The mark of a memo that holds within the table operation under way,
    // or for good when kept.
    unsigned For(const TTableRun& run, bool kept) const { return kept ? Kept() : run.Depth > 0 ? run.Number : 0; }

    // Off, no memo ever holds and text without objects is walked as any
    // other, so that a layout is done from scratch the general way: for
    // tests that compare it with what the memos and the shortcuts give.
    bool IsOn() const { return On; }
    void SetOn(bool on) { On = on; }

private:
    unsigned Gen = 1;
    bool On = true;
};
