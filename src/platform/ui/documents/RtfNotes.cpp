#include "platform/ui/documents/RtfNotes.h"

#include "platform/ui/documents/RtfParser.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <algorithm>
#include <utility>

namespace ui::rtf {

QString roman(int n)
{
    static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                        {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                        {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    QString s;
    for (const auto& [value, letters] : parts)
        for (; n >= value; n -= value)
            s += QLatin1String(letters);
    return s;
}

// The label of the note numbered n (from 1) in a numbering.
QString noteLabel(int n, Numbering numbering)
{
    n = std::clamp(n, 1, 9999);
    switch (numbering) {
    case Numbering::Arabic: return QString::number(n);
    case Numbering::LowerAlpha:
    case Numbering::UpperAlpha: {
        // a..z, then aa..zz, and so on
        const QChar letter(char16_t((numbering == Numbering::LowerAlpha ? u'a' : u'A') + (n - 1) % 26));
        return QString((n - 1) / 26 + 1, letter);
    }
    case Numbering::LowerRoman: return roman(n);
    case Numbering::UpperRoman: return roman(n).toUpper();
    case Numbering::Symbols: {
        static const char16_t symbols[] = {u'*', 0x2020, 0x2021, 0x00A7};
        return QString((n - 1) / 4 + 1, QChar(symbols[(n - 1) % 4]));
    }
    }
    return QString::number(n);
}

// \chftn: in the body, the reference mark of the note that follows (written where it
// stands, kept open until the note says whether it is an endnote); in a note, its number.
void Reader::noteMark()
{
    if (st_.skip)
        return;
    if (inNote_) {
        if (noteLabel_.isEmpty())
            noteLabel_ = nextLabel(endnote_);   // a note without a mark in the body
        writeText(noteLabel_);
        return;
    }
    Sink& s = body_;
    flush(s);
    markLabel_ = nextLabel(false);
    writeText(markLabel_);
    markOpen_ = true;
}

void Reader::startNote()
{
    // A note inside a shown group of the body; one inside a skipped destination (a header,
    // say) stays skipped, and a note inside a note is part of it.
    const bool parentShown = stack_.empty() || !stack_.back().skip;
    if (inNote_ || !parentShown || ignoredOpens_ > 0) {
        st_.skip = true;
        st_.dest = State::Ignored;
        return;
    }
    st_.skip = false;
    st_.dest = State::Body;
    st_.inTable = false;   // a note written in a table cell is not part of the table
    st_.itap = 0;
    inNote_ = true;
    noteDepth_ = stack_.size();
    endnote_ = false;
    noteLabel_ = markOpen_ ? markLabel_ : QString();
    markOpen_ = false;
    notes(false);   // the note before ended its paragraph (see closeNote)
}

// The notes of a kind, footnotes or endnotes, made when the first is read.
Sink& Reader::notes(bool endnote)
{
    Notes& n = notes_[endnote];
    if (!n.sink) {
        n.document = std::make_unique<QTextDocument>();
        n.sink = std::make_unique<Sink>(n.document.get());
    }
    return *n.sink;
}

// \ftnalt: the note is an endnote, numbered among the endnotes; its mark in the body, still
// the last thing written there, takes that number.
void Reader::makeEndnote()
{
    if (!inNote_ || endnote_)
        return;
    closeNote(out());   // what the note wrote before it said so stays among the footnotes
    endnote_ = true;
    notes(true);        // the note's text goes among the endnotes from here
    if (noteLabel_.isEmpty() || noteLabel_ != markLabel_ || !body_.run.endsWith(markLabel_))
        return;
    footNumbering_.takeBack();
    body_.run.chop(markLabel_.size());
    noteLabel_ = nextLabel(true);
    body_.run += noteLabel_;
}

void Reader::endNote()
{
    Q_ASSERT(inNote_);
    closeNote(out());
    inNote_ = false;
}

void Reader::closeNote(Sink& s)
{
    flush(s);
    tables_.closeLevels(s, 1);
    Level& top = s.levels.front();
    if (top.cellOpen && top.rowCells.empty() && top.cell.tables.empty()) {
        // Text marked as in a table that no \cell ends (some writers mark so the paragraphs
        // of a note written in a table cell): the note's own paragraphs.
        trimClosingBreak(top.cell);
        for (const auto& [text, format] : top.cell.runs)
            s.cursor.insertText(text, format);
        s.blockHasText = s.blockHasText || !top.cell.runs.empty();
        top.cell = {};
        top.cellOpen = false;
    }
    tables_.endTable(s, 1);
    if (s.blockHasText)
        breakParagraph(s);
}

// The notes, after the body under a short rule: the footnotes, then the endnotes.
void Reader::appendNotes()
{
    QTextCursor& c = body_.cursor;
    bool ruled = false;
    for (Notes& n : notes_) {
        if (!n.sink)
            continue;
        finishSink(*n.sink);
        if (n.document->isEmpty())
            continue;
        c.movePosition(QTextCursor::End);
        if (!std::exchange(ruled, true)) {
            if (!c.block().text().isEmpty())
                c.insertBlock();   // else the empty paragraph after a closing table, or an empty body
            QTextBlockFormat rule;
            rule.setProperty(QTextFormat::BlockTrailingHorizontalRulerWidth,
                             QTextLength(QTextLength::PercentageLength, 30));
            rule.setAlignment(Qt::AlignLeft);
            rule.setTopMargin(12);
            c.setBlockFormat(rule);
        }
        // The first note's paragraph goes into a block made here, which keeps its own format.
        c.insertBlock(n.document->begin().blockFormat(), QTextCharFormat());
        c.insertFragment(QTextDocumentFragment(n.document.get()));
    }
}

} // namespace ui::rtf
