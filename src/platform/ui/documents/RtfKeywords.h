#pragma once

#include <string_view>
#include <unordered_map>

namespace ui::rtf {

// The control words the reader acts on.
enum class Kw {
    FontTable, ColorTable, SkipDestination, Red, Green, Blue,
    Par, Page, Sect, Sectd, Line, Tab, Cell, NestCell, Row, NestRow, NestProps, Trowd, Cellx, CellMerge,
    Intbl, Itap, U, Uc, Upr, Ud,
    Bold, Italic, UlNone, Underline, Strike, Hidden, Deleted, Fs, Super, Sub, NoSuperSub, Font, DefaultFont, Cf,
    Plain, Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, TabKind, TabLeader, TabPosition, BarTab, Char,
    Footnote, NoteMark, Endnote, NoteSetting,
};

// Kw::NoteSetting: which setting a word gives, packed into Keyword::ch.
enum NoteBits : char16_t {
    NoteEnd = 1,         // of the endnotes, else of the footnotes
    NoteSection = 2,     // of the section, else of the document
    NoteStyle = 0 << 2, NoteStart = 1 << 2, NoteRestart = 2 << 2,
    NoteValueShift = 4,  // the style, or 1 for a restart and 0 for a continuation
};

struct Keyword {
    Kw kw;
    char16_t ch = 0;   // Kw::Char: the character the word stands for; others: the word's own value
};

const std::unordered_map<std::string_view, Keyword>& keywords();

} // namespace ui::rtf
