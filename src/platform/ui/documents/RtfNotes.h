// Footnotes and endnotes: how they are numbered (styles, labels, the numbering of each kind
// as the document and its sections set it), and the notes of a document as they are read.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace ui::rtf {

// How notes are numbered.
enum class Numbering { Arabic, LowerAlpha, UpperAlpha, LowerRoman, UpperRoman, Symbols };

QString noteLabel(int n, Numbering numbering);

// How one kind of note (footnotes, or endnotes) is numbered: as the document says, or as its
// current section says where it says so. Numbering begins at the document's start and again
// at each section that restarts it; a section begins when the one before it has ended, so the
// restart of a section without notes still counts. Pages are not kept in the view: numbering
// that restarts on each page runs on through the document.
struct NoteNumbering {
    struct Settings {
        std::optional<Numbering> style;
        std::optional<int> start;
        std::optional<bool> restart;
    };
    Settings document, section;

    QString next()
    {
        settle();
        return noteLabel(first_ + count_++, section.style.value_or(document.style.value_or(Numbering::Arabic)));
    }
    // Which run of the numbering the next note is numbered in: 1 from the start, one more at
    // each restart.
    int run()
    {
        settle();
        return run_;
    }
    void takeBack() { --count_; }
    // \sect: the section ends; the next one's settings follow.
    void endSection()
    {
        settle();
        fresh_ = true;
    }

private:
    void settle()
    {
        if (!fresh_)
            return;
        if (!started_ || section.restart.value_or(document.restart.value_or(false))) {
            first_ = section.start.value_or(document.start.value_or(1));
            count_ = 0;
            ++run_;
        }
        started_ = true;
        fresh_ = false;
    }

    int first_ = 1, count_ = 0, run_ = 0;
    bool started_ = false, fresh_ = true;
};

// Kw::NoteSetting: which setting of the note numbering a word gives.
struct NoteSetting {
    enum What : std::uint8_t { Style, Start, Restart };
    bool endnote = false;    // of the endnotes, else of the footnotes
    bool section = false;    // of the section, else of the document
    What what = Style;
    Numbering style = Numbering::Arabic;   // Style: the numbering
    bool restart = false;    // Restart: at each section, else running on
};

struct Sink;

// The notes of a document: footnotes and endnotes, each kind gathered in a document of its own
// as it is read, the note being read and the reference mark written for it, and the numbering
// of each kind. Where the numbering of a kind begins afresh (in a part of the document, a
// section, of its own), each run of its notes begins with a line naming the part it comes from:
// the part's heading, or else its number; endnotes after footnotes in runs begin with a line of
// their own. A part's heading is the last paragraph of the part before its first note that looks
// like one: one line of at most 100 characters, with a letter or a digit, that is centred or bold
// throughout.
class Notes {
public:
    Notes();
    ~Notes();

    bool isOpen() const { return open_; }
    bool isEndnote() const { return endnote_; }
    // The depth of the reader's group stack inside the open note's group.
    std::size_t depth() const { return depth_; }
    // Where the open note's text goes.
    Sink& text() { return *kinds_[endnote_].sink; }
    // The text of a kind of note, null while none has been read.
    Sink* textOf(bool endnote) { return kinds_[endnote].sink.get(); }

    // A note opens, its group at this depth of the stack; it takes the mark written just before
    // it, where nothing has been written since.
    void open(std::size_t depth);
    void close() { open_ = false; }
    // \chftn in the open note: its number (a note without a mark in the body takes the next).
    QString label();
    // \chftn in the body: the number of the mark of the note that follows; markWritten() once
    // written, written() when anything else is written in the body after it.
    QString nextMark() { return markLabel_ = nextLabel(false); }
    void markWritten() { markOpen_ = true; }
    // Something is written: in the body, after a mark; or in the open note.
    void written()
    {
        if (!open_)
            markOpen_ = false;
        else if (runPending_)
            beginRun();
    }
    // A paragraph of the body has ended (its block complete, at depth 0): it may be the heading
    // of the part, while the part's notes have not begun, when it is no longer than a heading.
    static constexpr int kMaxHeading = 100;
    bool seekingHeading(int length) const { return seeking_ && length <= kMaxHeading; }
    void bodyParagraph(const QTextBlock& block);
    // \ftnalt: the open note is an endnote from here, numbered among the endnotes; its mark, when
    // still the end of the body's run, takes that number.
    void makeEndnote(QString& bodyRun);

    void endSection();        // \sect
    void sectionDefaults();   // \sectd
    void setting(const NoteSetting& setting, int value);

    // The notes after the body under a short rule: the footnotes, then the endnotes. `finish`
    // completes the text of each kind first.
    void append(QTextCursor& body, const std::function<void(Sink&)>& finish);

private:
    QString nextLabel(bool endnote) { return endnote ? endNumbering_.next() : footNumbering_.next(); }
    void make(bool endnote);
    void beginRun();

    struct Kind {
        std::unique_ptr<QTextDocument> document;
        std::unique_ptr<Sink> sink;
        int run = 0;              // the run of the numbering its last note is numbered in
        int runs = 0;             // runs begun
        QString firstLine;        // the line of its first run, put in when a second run begins
        std::unique_ptr<QTextCursor> firstRun;   // where its first run begins
    };
    Kind kinds_[2];               // the footnotes, the endnotes: each kind gathered apart
    bool open_ = false;
    std::size_t depth_ = 0;
    bool endnote_ = false;
    QString noteLabel_;           // the number of the note being read
    QString markLabel_;           // the last reference mark written in the body
    bool markOpen_ = false;       // ... and nothing has been written there since
    NoteNumbering footNumbering_, endNumbering_;
    bool runPending_ = false;     // the open note's kind and run are to be looked at when it writes
    int part_ = 1;                // the part being read: 1, and one more at each section
    QString heading_;             // its heading, when one has been read
    bool seeking_ = true;         // no note of the part has been read yet
};

} // namespace ui::rtf
