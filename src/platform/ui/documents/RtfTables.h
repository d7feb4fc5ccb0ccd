// Tables as the reader gathers them: row definitions (cell edges and merges), the cells read at
// each depth of nested tables, and the tables they make. A table's text is kept until the table
// ends, and then goes in whole: a row appended to a table already in the document costs a walk
// over the table.
#pragma once

#include "platform/ui/documents/RtfState.h"
#include "platform/ui/documents/RtfTabStops.h"

#include <QString>
#include <QTextCursor>
#include <QTextCharFormat>
#include <cstdint>
#include <utility>
#include <vector>

namespace ui::rtf {

constexpr std::size_t kMaxColumns = 63;   // the most cells a row can define

enum Merge : std::uint8_t { MergeFirst = 1, MergeNext = 2, MergeDownFirst = 4, MergeDown = 8 };

// One cell of a row's definition: its right edge, and how it merges with its neighbours.
struct CellDef {
    int edge = 0;
    std::uint8_t merge = 0;
};

struct Nested;

struct Cell {
    std::vector<std::pair<QString, QTextCharFormat>> runs;
    std::vector<Nested> tables;   // tables inside the cell, in the order read
    int align = 0;
    int tabs = 0;                 // the tab stops of its paragraphs (State::tabs)
    int edge = 0;                 // its right edge, twips, when its row defines the edges
    std::uint8_t merge = 0;       // Merge, as its row's definition says
    int anchorRow = -1;           // merged into the cell above: the row of the first of them
    // Its place in the grid, set as its table goes into the document.
    int column = 0, columns = 1, rows = 1;
    bool covered = false;         // part of a cell merged across rows above it
};

// A table read, waiting to go into the document.
struct Table {
    std::vector<std::vector<Cell>> rows;
    bool byEdges = false;   // every row gives its cells' right edges: the columns end at their union
    std::vector<int> edges; // byEdges: the columns' right edges, ascending
    int columns = 0;        // otherwise: the cells of each row
};

struct Nested {
    std::size_t at = 0;   // after this many of the cell's runs
    Table table;
};

// The cells being read at one depth of nested tables; a deeper table, when it ends, goes into
// the cell it was read in.
struct Level {
    std::vector<CellDef> defs;    // the row definition read last
    std::uint8_t nextMerge = 0;   // for the cell whose edge comes next
    Cell cell;
    bool cellOpen = false;
    std::vector<Cell> rowCells;
    Table table;                  // its rows wait here until something else follows them
};

void trimClosingBreak(Cell& cell);

struct Sink;

// The tables of the text being read, the body's or the notes' (their cells wait in the Sink's
// levels, one for each depth of nesting): cells and rows ended, tables completed, the outermost
// put into the document. A cell ends with the alignment and tab stops of the paragraph then read.
class Tables {
public:
    Tables(const TabSets& tabSets, const State& st) : tabSets_(tabSets), st_(st) {}

    Level& levelAt(Sink& s, int depth);
    void closeLevels(Sink& s, int depth);
    void endTable(Sink& s, int depth);
    void endCell(Sink& s, Level& l);
    void endRow(Sink& s, int depth, const CharKey& mark);
    void insertTable(Sink& s);
    // The level a row definition read at a depth belongs to.
    Level& definitions(Sink& s, int depth);

private:
    void completeTable(Sink& s, int depth);
    void insertGrid(QTextCursor& cursor, Table& t, bool nested);
    void fillCell(QTextCursor cursor, Cell& cell);

    const TabSets& tabSets_;
    const State& st_;   // the reader's state of the group being read
    Level unkept_;      // the row definitions of tables nested deeper than those kept
};

} // namespace ui::rtf
