// Tables: cells and rows ended, rows joined into a table when they share its columns (the
// union of their cell edges), cells merged across and down, tables inside cells, and each table
// put into the document as a grid, a long one as a stack of parts the layout takes in steps.
// The functions that touch no reader state come first, the reader's table words last.
#include "platform/ui/documents/RtfTables.h"

#include "platform/ui/documents/RtfParser.h"

#include "platform/ui/documents/RtfSink.h"
#include "platform/ui/forms/Twips.h"

#include <QTextTable>
#include <algorithm>
#include <iterator>
#include <utility>

namespace ui::rtf {

constexpr int kCellsPerTable = 500;   // see insertTable
constexpr int kEdgeTolerance = 30;    // twips: cell edges this close are one column's edge
constexpr int kMinColumnWidth = 180;      // twips: room for a digit; narrower columns break every letter

// A paragraph mark that closes a cell's text (some writers put one before every \cell)
// opens no empty line.
void trimClosingBreak(Cell& cell)
{
    if (cell.runs.empty() || !cell.runs.back().first.endsWith(QChar(QChar::LineSeparator)))
        return;
    if (!cell.tables.empty() && cell.tables.back().at == cell.runs.size())
        return;   // a table follows that text, and the mark before it went as it began
    cell.runs.back().first.chop(1);
    if (cell.runs.back().first.isEmpty())
        cell.runs.pop_back();
}

static bool isEmpty(const Cell& cell) { return cell.runs.empty() && cell.tables.empty(); }

// Gives each cell of a row its right edge and merge from the row's definition; false when
// the definition does not describe the cells (fewer edges, or edges not left to right).
static bool giveEdges(std::vector<Cell>& row, const std::vector<CellDef>& defs)
{
    if (defs.size() < row.size())
        return false;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i > 0 && defs[i].edge <= defs[i - 1].edge + 2 * kEdgeTolerance)
            return false;
        row[i].edge = defs[i].edge;
        row[i].merge = defs[i].merge;
    }
    return true;
}

// The column whose right edge is within the tolerance of an edge (the nearer of two), or -1.
// Column edges lie further apart than the tolerance, so at most two are that near.
static int columnAt(const std::vector<int>& edges, int edge)
{
    auto it = std::lower_bound(edges.begin(), edges.end(), edge - kEdgeTolerance);
    if (it == edges.end() || *it > edge + kEdgeTolerance)
        return -1;
    if (it + 1 != edges.end() && *(it + 1) - edge < edge - *it)
        ++it;
    return int(it - edges.begin());
}

static bool fits(const std::vector<int>& edges, const std::vector<Cell>& row)
{
    const auto added = std::count_if(row.begin(), row.end(), [&](const Cell& c) { return columnAt(edges, c.edge) < 0; });
    return edges.size() + std::size_t(added) <= kMaxColumns;
}

// The content of a cell merged into another follows that cell's own.
static void moveContent(Cell& from, Cell& into)
{
    if (isEmpty(from))
        return;
    if (!isEmpty(into) && !from.runs.empty())
        into.runs.emplace_back(QString(QChar(QChar::LineSeparator)), from.runs.front().second);
    for (Nested& n : from.tables)
        into.tables.push_back({n.at + into.runs.size(), std::move(n.table)});
    std::move(from.runs.begin(), from.runs.end(), std::back_inserter(into.runs));
    from.runs.clear();
    from.tables.clear();
}

// The cell of a row whose edges are near these, or null.
static Cell* cellWithEdges(std::vector<Cell>& row, int left, int right)
{
    int cellLeft = 0;
    for (Cell& cell : row) {
        if (std::abs(cellLeft - left) <= kEdgeTolerance && std::abs(cell.edge - right) <= kEdgeTolerance)
            return &cell;
        cellLeft = cell.edge;
    }
    return nullptr;
}

// Merges a row's cells as its definition says: a cell merged with the one before it becomes
// part of that one; a cell merged with the one above (of the same edges) is marked so, its
// text going to the first cell of the merge.
static void mergeRow(Table& t, std::vector<Cell>& row)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if ((row[i].merge & MergeNext) && kept > 0) {
            Cell& into = row[kept - 1];
            into.edge = row[i].edge;
            moveContent(row[i], into);
        } else {
            if (kept != i)
                row[kept] = std::move(row[i]);
            ++kept;
        }
    }
    row.resize(kept);
    if (t.rows.empty())
        return;
    int left = 0;
    for (Cell& cell : row) {
        const int cellLeft = std::exchange(left, cell.edge);
        if (!(cell.merge & MergeDown))
            continue;
        const Cell* above = cellWithEdges(t.rows.back(), cellLeft, cell.edge);
        if (!above)
            continue;
        cell.anchorRow = above->anchorRow >= 0 ? above->anchorRow : int(t.rows.size()) - 1;
        if (Cell* first = cellWithEdges(t.rows[cell.anchorRow], cellLeft, cell.edge))
            moveContent(cell, *first);
    }
}

// Gives each cell its place in the grid: a cell spans the columns its edges cover, and one
// merged down spans the rows its merge covers. Returns the grid's columns; `reach` gets, for
// each row, the last row that a cell of it or of a row above spans.
static int place(Table& t, std::vector<int>& reach)
{
    const int cols = t.byEdges ? int(t.edges.size()) : t.columns;
    const int rows = int(t.rows.size());
    for (int r = 0; r < rows; ++r) {
        int c = 0;
        for (Cell& cell : t.rows[r]) {
            cell.column = std::min(c, cols - 1);
            c = t.byEdges ? std::max(c + 1, columnAt(t.edges, cell.edge) + 1) : c + 1;
            cell.columns = std::max(1, std::min(c, cols) - cell.column);
            Q_ASSERT(cell.column >= 0 && cell.column + cell.columns <= cols);
            cell.rows = 1;
            cell.covered = false;
            if (cell.anchorRow < 0 || cell.anchorRow >= r)
                continue;
            for (Cell& first : t.rows[cell.anchorRow]) {
                if (first.column == cell.column && first.columns == cell.columns && !first.covered) {
                    first.rows = r - cell.anchorRow + 1;
                    cell.covered = true;
                }
            }
        }
    }
    reach.assign(rows, 0);
    for (int r = 0; r < rows; ++r) {
        reach[r] = std::max(r, r > 0 ? reach[r - 1] : 0);
        for (const Cell& cell : t.rows[r])
            reach[r] = std::max(reach[r], r + cell.rows - 1);
    }
    return cols;
}

// Column widths from the cell edges: fixed, or for a table inside a cell shares of the
// cell's width. A long table without them gets equal shares, so that its parts match.
static QList<QTextLength> columnWidths(const Table& t, int cols, bool nested, bool parts)
{
    QList<QTextLength> widths;
    if (t.byEdges) {
        int left = 0;
        double total = 0;
        for (int edge : t.edges) {
            const int width = std::max(kMinColumnWidth, edge - left);
            left = edge;
            total += width;
            widths.append(QTextLength(QTextLength::FixedLength, width / double(kTwipsPerPixel)));
        }
        if (nested)
            for (QTextLength& w : widths)
                w = QTextLength(QTextLength::PercentageLength, 100.0 * w.rawValue() * kTwipsPerPixel / total);
    } else if (parts) {
        for (int c = 0; c < cols; ++c)
            widths.append(QTextLength(QTextLength::PercentageLength, 100.0 / cols));
    }
    return widths;
}

// The level a row definition read at a depth belongs to; a table nested deeper than those
// kept has its definitions read apart, and forgotten.
Level& Tables::definitions(Sink& s, int depth)
{
    Q_ASSERT(depth >= 1);
    if (depth > kMaxNesting)
        return unkept_;
    while (int(s.levels.size()) < depth)
        s.levels.emplace_back();
    return s.levels[depth - 1];
}

// The cells at a depth (from 1) of nested tables. Deeper tables end there, each going into
// the cell it was read in; a depth not yet open opens.
Level& Tables::levelAt(Sink& s, int depth)
{
    Q_ASSERT(depth >= 1 && depth <= kMaxNesting);
    if (int(s.levels.size()) > depth)
        closeLevels(s, depth);
    Level& l = definitions(s, depth);
    Q_ASSERT(int(s.levels.size()) == depth);
    return l;
}

void Tables::closeLevels(Sink& s, int depth)
{
    while (int(s.levels.size()) > std::max(depth, 1)) {
        endTable(s, int(s.levels.size()));
        s.levels.pop_back();
    }
}

// Ends the table read at a depth, and those inside it.
void Tables::endTable(Sink& s, int depth)
{
    closeLevels(s, depth);
    const Level& l = s.levels[depth - 1];
    if (l.cellOpen || !l.rowCells.empty())
        endRow(s, depth, CharKey{});   // a row cut short still shows
    completeTable(s, depth);
}

// The table read at a depth is complete: the outermost goes into the document, a nested one
// into the cell that holds it.
void Tables::completeTable(Sink& s, int depth)
{
    if (depth <= 1) {
        insertTable(s);
        return;
    }
    Table& t = s.levels[depth - 1].table;
    if (t.rows.empty())
        return;
    Level& outer = s.levels[depth - 2];
    trimClosingBreak(outer.cell);   // the table begins a line of its own
    outer.cell.tables.push_back({outer.cell.runs.size(), std::move(t)});
    outer.cellOpen = true;
    t = {};
}

void Tables::endCell(Sink& s, Level& l)
{
    trimClosingBreak(l.cell);
    l.cell.align = st_.align;
    l.cell.tabs = st_.tabs;
    if (l.rowCells.size() < kMaxColumns)
        l.rowCells.push_back(std::move(l.cell));
    l.cell = {};
    l.cellOpen = false;
    s.lineBegins();
}

// A row joins the table read just before it at its depth when the two share their columns:
// rows that give their cells' edges share the union of the edges (a row of fewer, wider
// cells spans the columns its cells cover); others need as many cells. Otherwise the table
// before it is complete, and the row begins another. The row's own mark may hide it (a row
// of nothing shown is left out) or delete it (its text struck through).
void Tables::endRow(Sink& s, int depth, const CharKey& mark)
{
    Level& l = s.levels[depth - 1];
    if (l.cellOpen)
        endCell(s, l);
    std::vector<Cell> row = std::move(l.rowCells);
    l.rowCells.clear();
    if (row.empty() || (mark.hidden && std::all_of(row.begin(), row.end(), isEmpty)))
        return;
    if (mark.deleted)
        for (Cell& cell : row)
            for (auto& run : cell.runs)
                run.second.setFontStrikeOut(true);
    const bool byEdges = giveEdges(row, l.defs);
    Q_ASSERT(row.size() <= kMaxColumns && (!byEdges || row.size() <= l.defs.size()));
    Table& t = l.table;
    const bool joins = !t.rows.empty() && t.byEdges == byEdges
                       && (byEdges ? fits(t.edges, row) : t.columns == int(row.size()));
    if (!joins) {
        completeTable(s, depth);
        t = {};
        t.byEdges = byEdges;
    }
    if (byEdges) {
        mergeRow(t, row);
        for (const Cell& cell : row)
            if (columnAt(t.edges, cell.edge) < 0)
                t.edges.insert(std::upper_bound(t.edges.begin(), t.edges.end(), cell.edge), cell.edge);
    } else {
        t.columns = int(row.size());
    }
    // The row's cells end at edges of the table's columns, or it has as many cells as the rows before it.
    Q_ASSERT(byEdges ? t.edges.size() <= kMaxColumns && std::is_sorted(t.edges.begin(), t.edges.end())
                           && std::all_of(row.begin(), row.end(), [&](const Cell& c) { return columnAt(t.edges, c.edge) >= 0; })
                     : t.rows.empty() || int(t.rows.front().size()) == t.columns);
    t.rows.push_back(std::move(row));
    if (depth == 1) {
        s.afterTable = true;
        s.blockHasText = false;
    }
}

// Puts the table read at the outermost depth into the document.
void Tables::insertTable(Sink& s)
{
    closeLevels(s, 1);
    Table& t = s.levels.front().table;
    if (t.rows.empty())
        return;
    QTextCursor& cursor = s.cursor;
    if (cursor.block().text().isEmpty() && cursor.block().previous().isValid() && !s.afterInsertedTable)
        cursor.deletePreviousChar();   // no empty line between a paragraph and its table
    insertGrid(cursor, t, false);
    t = {};
    s.afterInsertedTable = true;
}

// Puts a table into the document at the cursor, which then stands after it. Qt lays a table
// out whole, some 30 microseconds a cell, so a schedule of thousands of rows goes in as a
// stack of tables of a few hundred cells each, one on the next with no seam, each ending
// below a row that no merge reaches past; they are laid out in steps like paragraphs are:
// the part on screen first, the rest while the window answers. A table inside a cell goes
// in whole.
void Tables::insertGrid(QTextCursor& cursor, Table& t, bool nested)
{
    std::vector<int> reach;
    const int cols = place(t, reach);
    QTextTableFormat tf;
    tf.setBorder(1);
    tf.setBorderBrush(QColor(160, 160, 160));
    tf.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    tf.setCellSpacing(0);
    tf.setCellPadding(3);
    const int rows = static_cast<int>(t.rows.size());
    const int rowsPerPart = nested ? rows : std::max(1, kCellsPerTable / cols);
    const QList<QTextLength> constraints = columnWidths(t, cols, nested, rows > rowsPerPart);
    if (!constraints.isEmpty())
        tf.setColumnWidthConstraints(constraints);
    for (int first = 0; first < rows;) {
        int last = std::min(rows, first + rowsPerPart) - 1;
        while (reach[last] > last)
            ++last;
        const int count = last - first + 1;
        QTextTableFormat part = tf;
        if (first > 0)   // its top borders on the bottom ones above: the line between two rows
            part.setTopMargin(-2 * tf.border());
        if (last + 1 < rows)
            part.setBottomMargin(0);
        QTextTable* table = cursor.insertTable(count, cols, part);
        for (int r = first; r <= last; ++r)
            for (Cell& cell : t.rows[r])
                if (!cell.covered)
                    fillCell(table->cellAt(r - first, cell.column).firstCursorPosition(), cell);
        for (int r = first; r <= last; ++r)
            for (const Cell& cell : t.rows[r])
                if (!cell.covered && (cell.rows > 1 || cell.columns > 1))
                    table->mergeCells(r - first, cell.column, std::min(cell.rows, last - r + 1), cell.columns);
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextCharacter);
        first = last + 1;
    }
}

// A cell's text and the tables inside it. A cell is left-aligned, without tab stops, as made.
void Tables::fillCell(QTextCursor cursor, Cell& cell)
{
    QTextBlockFormat format;
    const bool formatted = cell.align != 0 || cell.tabs != 0;
    if (formatted)
        format.setAlignment(alignmentOf(cell.align));
    std::size_t run = 0;
    for (Nested& n : cell.tables) {
        for (; run < n.at && run < cell.runs.size(); ++run)
            cursor.insertText(cell.runs[run].first, cell.runs[run].second);
        if (formatted)
            tabSets_.formatParagraph(cursor, format, cell.tabs, 0, 0);
        insertGrid(cursor, n.table, true);
    }
    for (; run < cell.runs.size(); ++run)
        cursor.insertText(cell.runs[run].first, cell.runs[run].second);
    if (formatted)
        tabSets_.formatParagraph(cursor, format, cell.tabs, 0, 0);
}

// ---- the reader's table words --------------------------------------------------------------

// Nothing of a row is read yet at the depth of tables the paragraph is in.
bool Reader::betweenRows(const Sink& s) const
{
    const int d = depth();
    if (!s.run.isEmpty() && s.runDepth == d)
        return false;
    return int(s.levels.size()) < d || (!s.levels[d - 1].cellOpen && s.levels[d - 1].rowCells.empty());
}

// The level a row definition belongs to: a nested table's is read in \nesttableprops.
Level& Reader::defsLevel()
{
    if (st_.dest != State::NestProps)
        return tables_.definitions(out(), 1);
    return tables_.definitions(out(), tooDeep() ? kMaxNesting + 1 : std::max(2, depth()));
}

// \cell, \row and their nested forms end a cell or a row; \trowd, \cellx and the merge words
// define the row. Those of a group not shown (a header's table, say) leave the body's rows alone.
void Reader::tableWord(const Keyword& k, int value)
{
    const bool tableMark = !st_.skip || st_.dest == State::NestProps;
    switch (k.kw) {
    case Kw::Cell:
    case Kw::NestCell:
        if (k.kw == Kw::NestCell && tooDeep()) {
            textChar(QLatin1Char('\t'));
        } else if (tableMark) {
            Sink& s = out();
            flush(s);
            tables_.endCell(s, tables_.levelAt(s, k.kw == Kw::Cell ? 1 : std::max(2, depth())));
        }
        break;
    case Kw::Row:
    case Kw::NestRow:
        if (k.kw == Kw::NestRow && tooDeep()) {
            if (tableMark) {
                const bool skip = std::exchange(st_.skip, false);
                textChar(QChar(QChar::LineSeparator));
                st_.skip = skip;
            }
        } else if (tableMark) {
            Sink& s = out();
            flush(s);
            const int d = k.kw == Kw::Row ? 1 : std::max(2, depth());
            tables_.levelAt(s, d);
            tables_.endRow(s, d, st_.chars);
        }
        break;
    case Kw::Trowd:
        if (tableMark) {
            Level& l = defsLevel();
            l.defs.clear();
            l.nextMerge = 0;
        }
        break;
    case Kw::CellMerge:
        if (tableMark)
            defsLevel().nextMerge |= k.merge;
        break;
    case Kw::Cellx: {
        if (!tableMark)
            break;
        // More edges than a row can have cells give no more columns.
        Level& l = defsLevel();
        if (l.defs.size() < kMaxColumns)
            l.defs.push_back({std::clamp(value, -kMaxEdge, kMaxEdge), l.nextMerge});
        l.nextMerge = 0;
        break;
    }
    default: break;
    }
}

} // namespace ui::rtf
