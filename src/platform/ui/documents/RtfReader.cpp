// A small RTF reader, and this file its dispatcher: one pass over the tokens (RtfTokenizer) with
// a stack of group states, each token taken for what it means where it stands; text goes to a
// QTextCursor in runs that share one character format. Tables, notes, tab stops and formats
// are parts of their own (see RtfParser.h). Every loop is bounded by the input, numbers are
// clamped, and group depth is capped, so no input can make it fail.
//
// Law documents run to megabytes with tens of thousands of formatting runs and tables of
// thousands of rows, so the work stays linear in the input: control words are looked up
// without copying them, a run's character format is built once when the run is written, a
// table is inserted when its last row is read (a row appended to a table already in the
// document costs a walk over the whole table), in parts the layout takes a few at a time, and
// nothing is laid out until the document is complete (see replaceContent). A view gets a large
// document in two steps (see DocumentLoader). What a document asks of the layout is held to
// what a law text uses (font sizes, spacing, indents, column widths): Qt's layout of a document
// taller than some eight million pixels, its fixed-point limit, runs for minutes, and a handful
// of paragraphs at the largest sizes RTF allows gets there.
//
// Footnotes (and endnotes) keep their reference marks where they stand; their texts are
// gathered as they are read and follow the body under a short rule, the endnotes after the
// footnotes, numbered as the source numbers them, section by section where it restarts them.
//
// Revisions show as the reader of a marked-up text sees them: deleted text struck through,
// inserted text as text; hidden text is left out. A table inside a cell stays a table there.
// A picture stands where it is, in the text, a cell or a note, as one character (RtfPictures).
//
// A list paragraph shows its number as its writer wrote it out (\listtext), or, where the
// writer left that to the reader, as the list table gives it (RtfLists). The signs of symbol
// fonts (bullets, arrows, check marks) are the Unicode characters they draw (RtfSymbolFonts).
#include "platform/ui/documents/RtfReader.h"

#include "platform/ui/documents/RtfParser.h"
#include "platform/ui/forms/Twips.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace ui {
namespace rtf {

constexpr int kMaxDepth = 512;
constexpr QChar kDeletedMark = QChar(0x00B6);   // a deleted paragraph mark, shown struck through

// Bounds of what reaches the layout, in the units of RTF.
constexpr int kMinFontHalfPoints = 2;     // 1 pt
constexpr int kMaxFontHalfPoints = 96;    // 48 pt: above the largest title a law text prints
constexpr int kMaxIndent = 4320;          // twips: 3 inches left, right or first line
constexpr int kMaxSpacing = 1440;         // twips: an inch before or after a paragraph

// RTF paragraph alignment (0 left, 1 centre, 2 right, 3 justify).
Qt::Alignment alignmentOf(int align)
{
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    return aligns[std::clamp(align, 0, 3)];
}

// Reads on until the input ends, or the deadline has passed; true when the input has ended.
bool Reader::advance(const QDeadlineTimer& deadline)
{
    int sinceCheck = 0;
    while (!tokenizer_.atEnd()) {
        step();
        if (++sinceCheck == 2048) {
            sinceCheck = 0;
            if (deadline.hasExpired())
                return tokenizer_.atEnd();
        }
    }
    return true;
}

// Groups still open end here: a picture cut short shows that it is not shown.
void Reader::finish()
{
    while (!stack_.empty() || ignoredOpens_ > 0)
        closeGroup();
    if (notes_.isOpen())
        endNote();
    finishSink(body_);
    notes_.append(body_.cursor, [this](Sink& s) { finishSink(s); });
}

// One token, to what it means where it stands.
void Reader::step()
{
    const Token t = tokenizer_.next(st_.uc);
    if (st_.optional && t.type != Token::Word)
        skipOptional();
    switch (t.type) {
    case Token::Open: openGroup(); break;
    case Token::Close: closeGroup(); break;
    case Token::Word: controlWord(t); break;
    case Token::Text: textChar(t.ch); break;
    case Token::Run: textRun(t.text); break;
    case Token::Symbol:
        if (t.symbol == '*') {          // an optional destination: the word after it tells
            st_.optional = true;
        } else if (t.symbol == '\r' || t.symbol == '\n') {
            paragraph();
        }
        break;                          // \- optional hyphen, \: and others: nothing
    case Token::Binary:
        if (st_.dest == State::Picture)
            pictures_.binary(t.text);
        break;
    case Token::End: break;
    }
}

void Reader::openGroup()
{
    if (stack_.size() >= kMaxDepth) {
        ++ignoredOpens_;
        return;
    }
    stack_.push_back(st_);
    if (st_.dest == State::Picture)
        st_.dest = State::Ignored;   // a group inside a picture (its properties) holds none of its data
}

void Reader::closeGroup()
{
    if (ignoredOpens_ > 0) {
        --ignoredOpens_;
        return;
    }
    if (stack_.empty())
        return;   // an extra '}': nothing to close
    if (notes_.isOpen() && stack_.size() <= notes_.depth())
        endNote();   // the note's group ends, with the note's paragraph settings
    if (st_.dest == State::Picture)
        endPicture();
    if (st_.dest == State::ListText && stack_.back().dest != State::ListText)
        endListText();
    st_ = stack_.back();
    stack_.pop_back();
    Q_ASSERT(!notes_.isOpen() || stack_.size() >= notes_.depth());   // a note is open only inside its group
}

// After \*, a destination the reader knows is read as it is without the mark; any other is skipped.
void Reader::skipOptional()
{
    st_.optional = false;
    st_.skip = true;
    st_.dest = State::Ignored;
}

void Reader::controlWord(const Token& t)
{
    if (st_.optional) {
        if (!t.keyword || !isDestination(t.keyword->kw)) {
            skipOptional();
            return;
        }
        st_.optional = false;
    }
    const bool hasParam = t.hasParam;
    const int value = t.value;
    if (!t.keyword) {
        // Every other word (fonts, colours, page setup...) does not change the text; in the
        // colour table it still marks the entry as given.
        if (st_.dest == State::ColorTable)
            formats_.colorWord(nullptr, value);
        return;
    }
    const Keyword& k = *t.keyword;
    if (st_.dest == State::Picture) {   // a picture's own words
        if (k.kw == Kw::PictWord)
            pictures_.word(k.picture, value);
        return;
    }
    if (k.kw == Kw::Pict) {
        startPicture();
        return;
    }
    if (k.kw == Kw::ShpPict) {   // read as the group around it is
        if (!stack_.empty() && groupAroundShown()) {
            st_.skip = false;
            st_.dest = State::Body;
        }
        return;
    }
    if (k.kw == Kw::FontTable || k.kw == Kw::ColorTable) {
        st_.skip = true;
        st_.dest = k.kw == Kw::FontTable ? State::FontTable : State::ColorTable;
        if (st_.dest == State::ColorTable)
            formats_.beginColors();
        return;
    }
    if (k.kw == Kw::SkipDestination) {
        st_.skip = true;
        st_.dest = State::Ignored;
        return;
    }
    if (k.kw == Kw::Footnote) {
        startNote();
        return;
    }
    if (k.kw == Kw::Upr || k.kw == Kw::Ud || k.kw == Kw::NestProps) {
        destination(k.kw);
        return;
    }
    if (k.kw == Kw::Uc) {   // in the tables too
        st_.uc = std::clamp(value, 0, 16);
        return;
    }
    if (st_.dest == State::FontTable) {
        if (k.kw == Kw::Font)
            formats_.beginFont(value);
        else if (k.kw == Kw::FontCharset)
            formats_.fontCharset(value);
        else if (k.kw == Kw::U && !t.ch.isNull())
            textChar(t.ch);   // a character of the font's name
        return;
    }
    if (st_.dest == State::ColorTable) {
        formats_.colorWord(&k, value);
        return;
    }
    if (k.kw == Kw::ListTable || inListTables()) {
        listWord(t);
        return;
    }
    const bool on = !hasParam || value != 0;
    CharKey& ch = st_.chars;
    switch (k.kw) {
    case Kw::Par:
    case Kw::Page:
    case Kw::Sect:
        if (!st_.skip) {
            Sink& s = out();
            if (s.paragraphHidden && !s.paragraphShown) {
                s.paragraphHidden = false;   // every character hidden: the paragraph is, its mark too
            } else if (k.kw != Kw::Par && depth() > 0 && betweenRows(s)) {
                // a page break between rows: a view without pages goes on with the table
            } else {
                listMark(s);   // a list paragraph without text still shows its number
                if (ch.deleted)
                    textChar(kDeletedMark);
                if (depth() > 0) {
                    // A paragraph inside a cell is a line of it; so is a page break, a view having no pages.
                    textChar(QChar(QChar::LineSeparator));
                    if (!ch.hidden) {
                        s.paragraphShown = s.paragraphHidden = false;
                        s.listMark = Sink::ListMark::None;
                    }
                } else {
                    paragraph();
                }
            }
        }
        if (k.kw == Kw::Sect && !st_.skip)
            notes_.endSection();
        break;
    case Kw::Sectd: notes_.sectionDefaults(); break;
    case Kw::Line: textChar(QChar(QChar::LineSeparator)); break;
    case Kw::Tab: textChar(QLatin1Char('\t')); break;
    case Kw::Cell:
    case Kw::NestCell:
    case Kw::Row:
    case Kw::NestRow:
    case Kw::Trowd:
    case Kw::CellMerge:
    case Kw::Cellx: tableWord(k, value); break;
    case Kw::Intbl: st_.inTable = true; break;
    case Kw::Itap: st_.itap = std::clamp(value, 0, kMaxNesting + 1); break;
    case Kw::Ls:
        st_.ls = std::max(value, 0);
        listChars_ = ch;
        break;
    case Kw::Ilvl: st_.ilvl = std::clamp(value, 0, Lists::kLevels - 1); break;
    case Kw::ListText:
        if (!st_.skip) {
            st_.dest = State::ListText;
            listText_.clear();
        }
        break;
    case Kw::U:
        if (!t.ch.isNull())
            textChar(t.ch);
        break;
    case Kw::Bold: ch.bold = on; break;
    case Kw::Italic: ch.italic = on; break;
    case Kw::UlNone: ch.underline = false; break;
    case Kw::Underline: ch.underline = on; break;
    case Kw::Strike: ch.strike = on; break;
    case Kw::Hidden: ch.hidden = on; break;
    case Kw::Deleted: ch.deleted = on; break;
    case Kw::Fs:
        if (hasParam && value > 0)
            ch.fontSizeHalfPoints = std::clamp(value, kMinFontHalfPoints, kMaxFontHalfPoints);
        break;
    case Kw::Super: ch.verticalAlign = 1; break;
    case Kw::Sub: ch.verticalAlign = 2; break;
    case Kw::NoSuperSub: ch.verticalAlign = 0; break;
    case Kw::Font:
    case Kw::DefaultFont: ch.font = value; break;
    case Kw::Cf: ch.color = value; break;
    case Kw::AssocFont: st_.assocFont = value; break;
    case Kw::Plain: {
        const int font = ch.font;
        ch = CharKey{};
        ch.font = font;   // \plain keeps the font
        st_.assocFont = -1;
        break;
    }
    case Kw::Pard:
        st_.align = 0;
        st_.leftIndent = st_.rightIndent = st_.firstIndent = 0;
        st_.spaceBefore = st_.spaceAfter = 0;
        st_.inTable = false;
        st_.itap = 0;
        st_.tabs = 0;
        st_.tabKind = st_.tabLeader = 0;
        st_.ls = st_.ilvl = 0;
        break;
    case Kw::Ql: st_.align = 0; break;
    case Kw::Qc: st_.align = 1; break;
    case Kw::Qr: st_.align = 2; break;
    case Kw::Qj: st_.align = 3; break;
    case Kw::Li: st_.leftIndent = std::clamp(value, -kMaxIndent, kMaxIndent); break;
    case Kw::Ri: st_.rightIndent = std::clamp(value, -kMaxIndent, kMaxIndent); break;
    case Kw::Fi: st_.firstIndent = std::clamp(value, -kMaxIndent, kMaxIndent); break;
    case Kw::Sb: st_.spaceBefore = std::clamp(value, 0, kMaxSpacing); break;
    case Kw::Sa: st_.spaceAfter = std::clamp(value, 0, kMaxSpacing); break;
    case Kw::TabKind: st_.tabKind = k.tabKind; break;
    case Kw::TabLeader: st_.tabLeader = k.leader; break;
    case Kw::TabPosition:   // \txN: a stop at N twips, of the kind and leader given before it
        st_.tabs = tabSets_.add(st_.tabs, {std::clamp(value, 0, kMaxEdge), st_.tabKind, st_.tabLeader});
        st_.tabKind = st_.tabLeader = 0;
        break;
    case Kw::BarTab: st_.tabKind = st_.tabLeader = 0; break;   // a rule drawn down the page, no stop
    case Kw::Char: textChar(QChar(k.character)); break;
    case Kw::NoteMark: noteMark(); break;
    case Kw::Endnote: makeEndnote(); break;
    case Kw::NoteSetting: notes_.setting(k.note, value); break;
    default: break;
    }
}

// \upr holds a text twice: first for readers of code pages, then in its \ud part for
// readers of Unicode, which is what is shown. \nesttableprops holds the definition of a
// nested table's row, marked optional for readers that keep nested tables flat.
void Reader::destination(Kw kw)
{
    if (kw == Kw::Upr) {
        st_.upr = true;
        st_.skip = true;
        st_.dest = State::Ignored;
    } else if (kw == Kw::Ud) {
        // Read as the group around the \upr group is (the font table, say, or a header).
        if (ignoredOpens_ == 0 && stack_.size() >= 2 && stack_.back().upr) {
            st_.skip = stack_[stack_.size() - 2].skip;
            st_.dest = stack_[stack_.size() - 2].dest;
        }
    } else {
        st_.skip = true;   // only its table words count, where the group around is shown
        st_.dest = !stack_.empty() && groupAroundShown() ? State::NestProps : State::Ignored;
    }
}

void Reader::textChar(QChar ch)
{
    if (st_.dest == State::FontTable || st_.dest == State::ColorTable) {
        formats_.tableText(ch, st_.dest == State::FontTable);
        return;
    }
    if (st_.dest == State::LevelText) {
        lists_.levelText(ch);   // its placeholders are characters below 9, NUL among them
        return;
    }
    if (st_.skip) {
        if (st_.dest == State::Picture)
            pictures_.hex(ch);
        return;
    }
    if (ch == kNoDelimiter)
        return;   // a NUL shows nothing
    if (st_.dest == State::ListText) {
        if (listText_.size() < 64)
            listText_.emplace_back(ch, st_.chars);
        return;
    }
    Sink& s = out();
    if (st_.chars.hidden) {
        s.paragraphHidden = true;   // nor does hidden text
        return;
    }
    listMark(s);
    s.paragraphShown = true;
    const CharKey* key = &st_.chars;
    CharKey tab;
    if (const QChar drawn = drawnBySymbolFont(ch); !drawn.isNull()) {
        tab = st_.chars;
        tab.font = -1;   // the sign in a font that has it, not in the symbol font
        key = &tab;
        ch = drawn;
    } else if (ch == QLatin1Char('\t')) {
        tab = st_.chars;
        const bool inCell = depth() > 0;   // a paragraph in a cell has no indents here
        tab.leader = tabSets_.leaderOfTab(st_.tabs, s.tabsInLine++, inCell ? 0 : leftIndent(),
                                          inCell ? 0 : st_.firstIndent);
        key = &tab;
    } else if (ch == QChar::LineSeparator) {
        s.tabsInLine = 0;
    }
    write(s, *key, ch);
}

// The character a symbol font draws for a character of the text, null for none (see
// RtfSymbolFonts.h). A text font's private-use character takes a symbol font named by \af.
QChar Reader::drawnBySymbolFont(QChar ch) const
{
    SymbolFont font = formats_.symbolFont(st_.chars.font);
    if (font == SymbolFont::None && ch.unicode() >= 0xE000 && ch.unicode() <= 0xF8FF)
        font = formats_.symbolFont(st_.assocFont);
    return drawnCharacter(font, ch);
}

// Characters of the text as they stand (printable ASCII), as textChar would take each.
void Reader::textRun(std::string_view run)
{
    if (st_.dest != State::Body || st_.skip || st_.chars.hidden
        || formats_.symbolFont(st_.chars.font) != SymbolFont::None) {
        if (st_.dest == State::Picture) {
            pictures_.hex(run);
            return;
        }
        for (const char c : run)
            textChar(QLatin1Char(c));
        return;
    }
    Sink& s = out();
    listMark(s);
    s.paragraphShown = true;
    write(s, st_.chars, QLatin1String(run.data(), qsizetype(run.size())));
}

// Text to the run being gathered, or after it in a run of its own where the format or the
// depth of tables changes.
template <class Text>
void Reader::write(Sink& s, const CharKey& key, const Text& text)
{
    const int d = depth();
    if (!s.run.isEmpty() && (!(key == s.runKey) || d != s.runDepth))
        flush(s);
    wrote(s, d);
    s.runKey = key;
    s.runDepth = d;
    s.run.append(text);
}

// Text or a picture goes into the sink at a depth of tables.
void Reader::wrote(Sink& s, int depth)
{
    notes_.written();
    if (depth == 0)
        s.blockHasText = true;
}

void Reader::writeText(const QString& text)
{
    for (QChar ch : text)
        textChar(ch);
}

// The paragraph's format; its tab stops go with its text (see TabSets::formatParagraph).
QTextBlockFormat Reader::blockFormat() const
{
    QTextBlockFormat f;
    f.setAlignment(alignmentOf(st_.align));
    f.setLeftMargin(leftIndent() / double(kTwipsPerPixel));
    f.setRightMargin(std::max(0, st_.rightIndent) / double(kTwipsPerPixel));
    f.setTextIndent(st_.firstIndent / double(kTwipsPerPixel));
    f.setTopMargin(st_.spaceBefore / double(kTwipsPerPixel));
    f.setBottomMargin(st_.spaceAfter / double(kTwipsPerPixel));
    return f;
}

void Reader::formatParagraph(Sink& s)
{
    tabSets_.formatParagraph(s.cursor, blockFormat(), st_.tabs, leftIndent(), st_.firstIndent);
}

void Reader::flush(Sink& s)
{
    if (s.run.isEmpty())
        return;
    put(s, s.run, formats_.charFormat(s.runKey), s.runDepth);
    s.run.clear();
}

// Text of table cells is kept until its table ends; other text goes to the document.
inline void Reader::put(Sink& s, const QString& text, const QTextCharFormat& format, int depth)
{
    if (depth > 0) {
        Level& l = tables_.levelAt(s, depth);
        l.cell.runs.emplace_back(text, format);
        l.cellOpen = true;
    } else {
        tables_.insertTable(s);
        if (s.afterInsertedTable && &s == &body_)
            bodyParagraphAt_ = s.cursor.position();   // the paragraph begins after a table
        s.cursor.insertText(text, format);
        s.afterTable = s.afterInsertedTable = false;
    }
}

void Reader::flushAll()
{
    flush(body_);
    for (const bool endnote : {false, true})
        if (Sink* s = notes_.textOf(endnote))
            flush(*s);
}

// A hidden paragraph mark joins its paragraph to the next.
void Reader::paragraph()
{
    if (st_.skip || st_.chars.hidden)
        return;
    Sink& s = out();
    flush(s);
    tables_.insertTable(s);
    breakParagraph(s);
}

void Reader::breakParagraph(Sink& s)
{
    formatParagraph(s);
    const bool body = &s == &body_;
    if (body && notes_.seekingHeading(s.cursor.position() - bodyParagraphAt_))
        notes_.bodyParagraph(s.cursor.block());
    s.cursor.insertBlock();
    if (body)
        bodyParagraphAt_ = s.cursor.position();
    s.blockHasText = false;
    s.afterTable = s.afterInsertedTable = false;
    s.lineBegins();
}

// \pict: a picture, shown where it stands when the group around it is shown and it is not
// hidden; its group holds only its words and its data.
void Reader::startPicture()
{
    const bool read = groupAroundShown();
    if (read && st_.chars.hidden)
        out().paragraphHidden = true;   // as hidden text does
    st_.skip = true;
    st_.dest = read && !st_.chars.hidden ? State::Picture : State::Ignored;
    if (st_.dest == State::Picture)
        pictures_.open();
}

// The picture's group ends: the picture goes where text would, in a cell or a note as well.
void Reader::endPicture()
{
    const QTextCharFormat format = pictures_.close();
    Sink& s = out();
    flush(s);
    const int d = depth();
    wrote(s, d);
    put(s, QString(QChar::ObjectReplacementCharacter), format, d);
    s.paragraphShown = true;
}

void Reader::finishSink(Sink& s)
{
    flush(s);
    tables_.endTable(s, 1);
    if (s.afterTable)
        return;
    QTextDocument* d = s.cursor.document();
    if (s.blockHasText)
        formatParagraph(s);
    else if (d->blockCount() > 1 && !s.cursor.block().previous().text().isEmpty())
        s.cursor.deletePreviousChar();   // the empty paragraph after the last \par
}

} // namespace rtf
} // namespace ui
