// What the reader writes text into, in a header of its own: the reader's text, its tables and
// its notes all write into it.
#pragma once

#include "platform/ui/documents/RtfState.h"
#include "platform/ui/documents/RtfTables.h"

#include <QString>
#include <QTextCursor>
#include <vector>

class QTextDocument;

namespace ui::rtf {

// Where text goes: the body of the document, or the notes gathered for its end. Each keeps its
// own paragraph and table in progress, so a footnote read inside a table cell leaves the cell whole.
struct Sink {
    explicit Sink(QTextDocument* document) : cursor(document), levels(1) {}

    QTextCursor cursor;
    bool blockHasText = false;
    QString run;
    CharKey runKey;
    int runDepth = 0;                  // of nested tables: 0 outside tables
    int tabsInLine = 0;                // tabs read in the line so far, to know the stop each reaches
    bool paragraphShown = false, paragraphHidden = false;   // the paragraph so far holds text shown,
                                                            // text hidden (all hidden: it is left out)
    std::vector<Level> levels;         // the outermost table first; there is always one
    bool afterTable = false;           // the last thing read was a table row
    bool afterInsertedTable = false;   // the cursor stands just after a table
    // The list number of the paragraph: not yet; waiting, its \listtext only blanks (shown where
    // the list table gives no number); given by its \listtext; counted (and written).
    enum class ListMark : std::uint8_t { None, Waiting, Given, Counted } listMark = ListMark::None;

    // A new line of text begins: a paragraph, or a cell.
    void lineBegins()
    {
        tabsInLine = 0;
        paragraphShown = paragraphHidden = false;
        listMark = ListMark::None;
    }
};

} // namespace ui::rtf
