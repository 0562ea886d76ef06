// What the table files share: the scope of one table operation and the
// limits the attributes are held to.
#pragma once

#include "document/VeskSubs.h"

// Pixel widths and heights given to tables and cells are held to this, so
// that the sums over columns, rows and nested tables stay inside an int.
constexpr int MaxTableLength = 100000;

// A table's layout or width range in progress. The outermost one opens a
// new run: what nested tables remember about their cells holds within it.
class ThtmlTable::TOperation {
public:
    explicit TOperation(ThtmlTable& table) : Run(table.Root().TableRun)
    {
        if (Run.Depth++ == 0 && ++Run.Number >= TLayoutMemos::KeptMark) Run.Number = 1;
    }
    ~TOperation() { --Run.Depth; }
    TOperation(const TOperation&) = delete;
    TOperation& operator=(const TOperation&) = delete;

    unsigned Number() const { return Run.Number; }
    bool Measuring() const { return Run.Measuring > 0; }

private:
    TTableRun& Run;
};

// While a table measures a cell, the tables inside it only need their heights.
class TMeasuringScope {
public:
    explicit TMeasuringScope(TTableRun& run) : Run(run) { ++Run.Measuring; }
    ~TMeasuringScope() { --Run.Measuring; }
    TMeasuringScope(const TMeasuringScope&) = delete;
    TMeasuringScope& operator=(const TMeasuringScope&) = delete;

private:
    TTableRun& Run;
};
