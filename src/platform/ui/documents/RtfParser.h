// The reader's own declarations, shared by the files it is cut into and by DocumentLoader;
// nothing else includes this. The Reader makes one pass over the tokens with a stack of group
// states: RtfReader.cpp dispatches each token to what it means where it stands and writes the
// text; its note words are in RtfNotes.cpp, its list words in RtfLists.cpp, its table words in
// RtfTables.cpp, and what callers use of it in RtfDocument.cpp. Its parts keep their own
// state: Formats (fonts, colours, the formats of runs; the signs of symbol fonts are in
// RtfSymbolFonts), TabSets, Tables, Notes, Lists and Pictures.
#pragma once

#include "platform/ui/documents/RtfFormats.h"
#include "platform/ui/documents/RtfKeywords.h"
#include "platform/ui/documents/RtfLists.h"
#include "platform/ui/documents/RtfNotes.h"
#include "platform/ui/documents/RtfPictures.h"
#include "platform/ui/documents/RtfSink.h"
#include "platform/ui/documents/RtfState.h"
#include "platform/ui/documents/RtfTabStops.h"
#include "platform/ui/documents/RtfTokenizer.h"
#include "platform/ui/documents/RtfTables.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::rtf {

class Reader {
public:
    Reader(const QByteArray& in, QTextDocument* doc) : tokenizer_(in), body_(doc), pictures_(doc) {}
    Reader(const Reader&) = delete;   // its parts call back into it
    Reader& operator=(const Reader&) = delete;

    // Reads the whole input.
    void run()
    {
        advance(QDeadlineTimer(QDeadlineTimer::Forever));
        finish();
    }

    // Reads on until the input ends, or the deadline has passed; true when the input has ended.
    bool advance(const QDeadlineTimer& deadline);

    // Ends what is still open, and puts the notes after the body.
    void finish();

private:
    // the dispatch
    void step();
    void openGroup();
    void closeGroup();
    void skipOptional();
    void controlWord(const Token& t);
    void destination(Kw kw);
    Sink& out() { return notes_.isOpen() ? notes_.text() : body_; }

    // The depth of nested tables the paragraph is in: 0 outside tables. The text of a table
    // deeper than those kept goes to the cell that holds it.
    int depth() const { return st_.itap > 0 ? std::min(st_.itap, kMaxNesting) : st_.inTable ? 1 : 0; }
    bool tooDeep() const { return st_.itap > kMaxNesting; }
    // The group around the one being read is shown (the body, a cell, a note), not skipped.
    bool groupAroundShown() const { return ignoredOpens_ == 0 && (stack_.empty() || !stack_.back().skip); }

    // the table words (RtfTables.cpp)
    void tableWord(const Keyword& k, int value);
    Level& defsLevel();
    bool betweenRows(const Sink& s) const;

    // The paragraph's left indent in twips: where its first line hangs further left (as where a
    // writer leaves the indent to a style), the indent it hangs from, so the line starts in view.
    int leftIndent() const { return std::max({0, st_.leftIndent, -st_.firstIndent}); }

    // the text
    void textChar(QChar ch);
    void textRun(std::string_view run);
    QChar drawnBySymbolFont(QChar ch) const;
    template <class Text>
    void write(Sink& s, const CharKey& key, const Text& text);
    void wrote(Sink& s, int depth);
    void writeText(const QString& text);
    QTextBlockFormat blockFormat() const;
    void formatParagraph(Sink& s);
    void flush(Sink& s);
    void put(Sink& s, const QString& text, const QTextCharFormat& format, int depth);
    void flushAll();
    void paragraph();
    void breakParagraph(Sink& s);
    void finishSink(Sink& s);

    // the list words (RtfLists.cpp)
    void listWord(const Token& t);
    // The paragraph's list number, before its first text, where it has one due.
    void listMark(Sink& s)
    {
        if (s.listMark != Sink::ListMark::Counted && (st_.ls > 0 || s.listMark == Sink::ListMark::Waiting))
            writeListMark(s);
    }
    void writeListMark(Sink& s);
    void endListText();
    void writeListText();
    bool inListTables() const { return st_.dest >= State::ListTable && st_.dest <= State::LevelText; }

    // the note words (RtfNotes.cpp)
    void noteMark();
    void startNote();
    void makeEndnote();
    void endNote();
    void closeNote(Sink& s);
    void writeMark(const QString& label);

    // the picture words
    void startPicture();
    void endPicture();

    Tokenizer tokenizer_;
    Sink body_;                   // the body's text; the notes' is with notes_
    int bodyParagraphAt_ = 0;     // where the body's paragraph being read begins
    State st_;                    // the group being read
    std::vector<State> stack_;    // the groups around it
    int ignoredOpens_ = 0;        // groups opened past the deepest kept
    Formats formats_{[this] { flushAll(); }};
    Notes notes_;
    TabSets tabSets_;
    Lists lists_;
    CharKey listChars_;           // the format where the paragraph named its list
    std::vector<std::pair<QChar, CharKey>> listText_;   // the \listtext being read
    Tables tables_{tabSets_, st_};
    Pictures pictures_;
};

int bomLength(const QByteArray& b);

enum class Kind { Rtf, Text, Binary };
Kind kindOf(const QByteArray& bytes);
void useRtfTabs(QTextDocument* document);
void replaceContent(const QByteArray& bytes, Kind kind, QTextDocument* document,
                    const std::function<void()>& beforeLayout = {});

} // namespace ui::rtf
