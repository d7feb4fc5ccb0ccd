// The control words the reader acts on, each with what the word itself says beside its number
// (a character, a tab stop's kind or leader, a cell's merge, a note numbering setting, what a
// picture's word gives). The tokenizer resolves every word here as it reads it, without copying
// it; a word not here is passed over. A word new to the reader is a row of this table and a case
// of its dispatch.
#pragma once

#include "platform/ui/documents/RtfLists.h"
#include "platform/ui/documents/RtfNotes.h"
#include "platform/ui/documents/RtfPictures.h"

#include <cstdint>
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
    Pict, ShpPict, PictWord,
    TextDestination, FontCharset, AssocFont,
    ListTable, ListWord, Ls, Ilvl, ListText,
};

// Whether a word begins a destination (a group of its own kind, such as the font table or a
// field's result): one the reader knows, with or without the mark that makes it optional.
bool isDestination(Kw kw);

// A control word the reader acts on, and what the word itself says beside its parameter.
struct Keyword {
    Kw kw;
    char16_t character = 0;     // Kw::Char: the character the word stands for
    std::uint8_t tabKind = 0;   // Kw::TabKind: TabStop::kind
    std::uint8_t leader = 0;    // Kw::TabLeader: TabStop::leader
    std::uint8_t merge = 0;     // Kw::CellMerge: Merge flags
    NoteSetting note = {};      // Kw::NoteSetting
    PictureWord picture = {};   // Kw::PictWord
    ListWord list = {};         // Kw::ListTable, Kw::ListWord: which
};

// Control words are a few letters long: a plain FNV-1a hash of them costs less than the
// standard one, and the tokenizer looks up every word.
struct WordHash {
    std::size_t operator()(std::string_view word) const
    {
        std::size_t h = 14695981039346656037ull;
        for (const char c : word)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        return h;
    }
};

using KeywordTable = std::unordered_map<std::string_view, Keyword, WordHash>;

const KeywordTable& keywords();

} // namespace ui::rtf
