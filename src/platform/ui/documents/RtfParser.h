#pragma once

#include "platform/ui/documents/RtfFormats.h"
#include "platform/ui/documents/RtfKeywords.h"
#include "platform/ui/documents/RtfNotes.h"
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
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::rtf {

class Reader {
public:
    Reader(const QByteArray& in, QTextDocument* doc) : tokenizer_(in), body_(doc) {}
    Reader(const Reader&) = delete;   // its parts call back into it
    Reader& operator=(const Reader&) = delete;

    void run()
    {
        advance(QDeadlineTimer(QDeadlineTimer::Forever));
        finish();
    }

    bool advance(const QDeadlineTimer& deadline);

    void finish();

private:
    void step();

    Sink& out() { return notes_.isOpen() ? notes_.text() : body_; }

    void openGroup();
    void closeGroup();
    void controlWord(const Token& t);
    void destination(Kw kw);

    // The depth of nested tables the paragraph is in: 0 outside tables. The text of a table
    // deeper than those kept goes to the cell that holds it.
    int depth() const { return st_.itap > 0 ? std::min(st_.itap, kMaxNesting) : st_.inTable ? 1 : 0; }
    bool tooDeep() const { return st_.itap > kMaxNesting; }

    Level& defsLevel();

    // notes

    void noteMark();
    void startNote();
    void makeEndnote();
    void endNote();
    void closeNote(Sink& s);

    // text
    void textChar(QChar ch);
    void writeText(const QString& text);
    QTextBlockFormat blockFormat(const Sink& s) const;
    void flush(Sink& s);
    void flushAll();
    void paragraph();
    void breakParagraph(Sink& s);

    void finishSink(Sink& s);

    Tokenizer tokenizer_;
    Sink body_;
    State st_;
    std::vector<State> stack_;
    int ignoredOpens_ = 0;
    Formats formats_{[this] { flushAll(); }};   // fonts, colours and the formats of runs
    // notes
    Notes notes_;
    TabSets tabSets_;   // the tab stops of paragraphs
    Tables tables_{tabSets_, st_};
};

int bomLength(const QByteArray& b);

enum class Kind { Rtf, Text, Binary };
Kind kindOf(const QByteArray& bytes);
void useRtfTabs(QTextDocument* document);
void replaceContent(const QByteArray& bytes, Kind kind, QTextDocument* document,
                    const std::function<void()>& beforeLayout = {});

} // namespace ui::rtf
