#pragma once

#include <QString>
#include <optional>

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
        }
        started_ = true;
        fresh_ = false;
    }

    int first_ = 1, count_ = 0;
    bool started_ = false, fresh_ = true;
};

} // namespace ui::rtf
