// Footnotes and endnotes: the reference mark where it stands, the note's text gathered in a
// document of its kind while the body is read, a note that says it is an endnote moved among
// the endnotes with its mark renumbered, and the notes put after the body at its end. The
// reader's note words (\footnote, \chftn, \ftnalt) are here beside them.
#include "platform/ui/documents/RtfNotes.h"

#include "platform/ui/documents/RtfParser.h"
#include "platform/ui/forms/Readable.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::rtf {

static QString roman(int n)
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
    if (notes_.isOpen()) {
        writeMark(notes_.label());
        return;
    }
    Sink& s = body_;
    flush(s);
    writeMark(notes_.nextMark());
    notes_.markWritten();
}

// A mark is drawn no smaller than the smallest size the program sets its text in (in whole
// points, as the layout takes them); a raised or lowered mark is drawn at two thirds of its size.
void Reader::writeMark(const QString& label)
{
    const double least = std::ceil(readablePoints(0));
    const int written = st_.chars.fontSizeHalfPoints;
    if (least > 0) {
        const double points = st_.chars.verticalAlign != 0 ? std::ceil(least * 3 / 2) : least;
        st_.chars.fontSizeHalfPoints = std::max(written, int(2 * points));
    }
    writeText(label);
    st_.chars.fontSizeHalfPoints = written;
}

QString Notes::label()
{
    if (noteLabel_.isEmpty())
        noteLabel_ = nextLabel(endnote_);   // a note without a mark in the body
    return noteLabel_;
}

void Reader::startNote()
{
    // A note inside a shown group of the body; one inside a skipped destination (a header,
    // say) stays skipped, and a note inside a note is part of it.
    if (notes_.isOpen() || !groupAroundShown()) {
        st_.skip = true;
        st_.dest = State::Ignored;
        return;
    }
    st_.skip = false;
    st_.dest = State::Body;
    st_.inTable = false;   // a note written in a table cell is not part of the table
    st_.itap = 0;
    st_.ls = st_.ilvl = 0;   // nor is one written in a list paragraph part of the list
    notes_.open(stack_.size());
}

Notes::Notes() = default;
Notes::~Notes() = default;

void Notes::open(std::size_t depth)
{
    open_ = true;
    depth_ = depth;
    endnote_ = false;
    runPending_ = true;
    seeking_ = false;   // the part's heading is what was read before its first note
    noteLabel_ = markOpen_ ? markLabel_ : QString();
    markOpen_ = false;
    make(false);   // the note before ended its paragraph (see closeNote)
}

// The notes of a kind, footnotes or endnotes, made when the first is read.
void Notes::make(bool endnote)
{
    Kind& n = kinds_[endnote];
    if (!n.sink) {
        n.document = std::make_unique<QTextDocument>();
        n.sink = std::make_unique<Sink>(n.document.get());
    }
}

// \ftnalt: the note is an endnote, numbered among the endnotes; its mark in the body, still
// the last thing written there, takes that number.
void Reader::makeEndnote()
{
    if (!notes_.isOpen() || notes_.isEndnote())
        return;
    closeNote(out());   // what the note wrote before it said so stays among the footnotes
    notes_.makeEndnote(body_.run);
}

void Notes::makeEndnote(QString& bodyRun)
{
    endnote_ = true;
    runPending_ = true;
    make(true);        // the note's text goes among the endnotes from here
    if (noteLabel_.isEmpty() || noteLabel_ != markLabel_ || !bodyRun.endsWith(markLabel_))
        return;
    footNumbering_.takeBack();
    bodyRun.chop(markLabel_.size());
    noteLabel_ = nextLabel(true);
    bodyRun += noteLabel_;
}

void Reader::endNote()
{
    Q_ASSERT(notes_.isOpen());
    closeNote(out());
    notes_.close();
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

void Notes::endSection()
{
    footNumbering_.endSection();
    endNumbering_.endSection();
    ++part_;
    heading_.clear();
    seeking_ = true;
}

void Notes::bodyParagraph(const QTextBlock& block)
{
    QString text = block.text();
    text.replace(QChar(QChar::LineSeparator), QLatin1Char(' '));
    text = text.trimmed();
    if (!std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        return;
    bool heading = (block.blockFormat().alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
    for (auto it = block.begin(); !heading && !it.atEnd(); ++it) {
        if (!it.fragment().text().trimmed().isEmpty() && it.fragment().charFormat().fontWeight() < QFont::Bold)
            return;
    }
    heading_ = text;
}

// A line of its own before the paragraph that begins at `at`, which keeps its format.
static void insertLine(QTextDocument* document, int at, const QString& text)
{
    QTextCursor c(document);
    c.setPosition(at);
    c.insertBlock(c.blockFormat(), c.blockCharFormat());
    c.movePosition(QTextCursor::PreviousBlock);
    QTextBlockFormat line;
    line.setTopMargin(6);
    c.setBlockFormat(line);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(text, bold);
}

// The open note writes its first text: where the numbering of its kind has begun afresh since
// the note of that kind before it, a line naming the part begins the new run (and the first
// run's line goes in once there is a second).
void Notes::beginRun()
{
    runPending_ = false;
    Kind& k = kinds_[endnote_];
    const int run = (endnote_ ? endNumbering_ : footNumbering_).run();
    if (run == k.run)
        return;
    k.run = run;
    const QString line = heading_.isEmpty() ? QStringLiteral("Notes from part %1").arg(part_) : heading_;
    QTextCursor& c = k.sink->cursor;
    if (++k.runs == 1) {
        k.firstLine = line;
        k.firstRun = std::make_unique<QTextCursor>(c);
        k.firstRun->setKeepPositionOnInsert(true);
        return;
    }
    if (k.runs == 2)
        insertLine(k.document.get(), k.firstRun->position(), k.firstLine);
    insertLine(k.document.get(), c.position(), line);
}

void Notes::sectionDefaults()
{
    footNumbering_.section = {};
    endNumbering_.section = {};
}

void Notes::setting(const NoteSetting& setting, int value)
{
    NoteNumbering& numbering = setting.endnote ? endNumbering_ : footNumbering_;
    NoteNumbering::Settings& settings = setting.section ? numbering.section : numbering.document;
    switch (setting.what) {
    case NoteSetting::Style: settings.style = setting.style; break;
    case NoteSetting::Start: settings.start = std::clamp(value, 1, 9999); break;
    case NoteSetting::Restart: settings.restart = setting.restart; break;
    }
}

void Notes::append(QTextCursor& c, const std::function<void(Sink&)>& finish)
{
    bool ruled = false;
    for (Kind& n : kinds_) {
        if (!n.sink)
            continue;
        finish(*n.sink);
        if (n.document->isEmpty())
            continue;
        if (&n == &kinds_[1] && n.runs <= 1 && kinds_[0].runs > 1)
            insertLine(n.document.get(), 0, QStringLiteral("Endnotes"));   // not among the last run of footnotes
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
        // The first paragraph goes into a block made here, which keeps its own format.
        c.insertBlock(n.document->begin().blockFormat(), QTextCharFormat());
        c.insertFragment(QTextDocumentFragment(n.document.get()));
    }
}

} // namespace ui::rtf
