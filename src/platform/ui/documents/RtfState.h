// What a group of an RTF document says of its text: the character format of its runs
// (CharKey) and its paragraph and reading state (State). The reader keeps one State for each
// open group on its stack, and a group's end brings back the one before, as RTF scopes them.
#pragma once

#include <Qt>
#include <cstdint>

namespace ui::rtf {

// Tables in cells of tables, as deep as forms go. Qt lays a table out twice over for each table
// it sits in (once to measure its cells), so each level doubles the work: a table deeper than
// this is kept as lines in its cell.
constexpr int kMaxNesting = 4;
constexpr int kMaxEdge = 1 << 20;     // twips: some 18 metres

// What decides a run's character format; runs with equal keys share one format.
struct CharKey {
    bool bold = false, italic = false, underline = false, strike = false;
    bool hidden = false;     // \v: never shown
    bool deleted = false;    // a deleted revision: struck through
    std::uint8_t leader = 0; // a tab's leader (TabStop::leader)
    int fontSizeHalfPoints = 24;
    int verticalAlign = 0;   // 0 normal, 1 super, 2 sub
    int font = -1;           // index into the font table
    int color = 0;           // index into the colour table; 0 is the automatic colour
    bool operator==(const CharKey&) const = default;
};

struct State {
    CharKey chars;
    int assocFont = -1;      // \af: the font another script's text would take, which one writer
                             // names a symbol font by
    // paragraph
    int align = 0;           // 0 left, 1 centre, 2 right, 3 justify
    int leftIndent = 0, rightIndent = 0, firstIndent = 0, spaceBefore = 0, spaceAfter = 0;
    bool inTable = false;
    int itap = 0;            // the depth of nested tables the paragraph is in (0: as \intbl says),
                             // up to one past the deepest kept
    int tabs = 0;            // the paragraph's tab stops: an index into the reader's tab sets
    int ls = 0, ilvl = 0;    // the list (its override's \ls, 0: none) and level of the paragraph
    std::uint8_t tabKind = 0, tabLeader = 0;   // for the tab stop whose position comes next
    // reading
    int uc = 1;
    bool skip = false;       // nothing of this group is shown
    bool upr = false;        // a \upr group: its \ud part is shown instead of the rest
    bool optional = false;   // just after \*: a group the reader skips unless its word is a
                             // destination it knows
    enum Dest {
        Body, FontTable, ColorTable, Ignored, NestProps,
        ListTable, Overrides, OverrideLevel, LevelText,   // the list tables, skipped
        ListText,                                         // a \listtext, kept until it ends
        Picture,                                          // a picture's words and data
    } dest = Body;
};

Qt::Alignment alignmentOf(int align);

} // namespace ui::rtf
