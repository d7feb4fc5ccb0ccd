// Tab stops and leaders: a stop's place, kind and leader, the sets of stops paragraphs use,
// and the tab positions Qt is given for them with a paragraph's text.
#pragma once

#include <QChar>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <compare>
#include <map>
#include <cstdint>
#include <vector>

namespace ui::rtf {

constexpr QChar kNoDelimiter = QChar::Null;   // never in the text (see textChar)

// A tab stop: position in twips, kind 0 left, 1 centre, 2 right, 3 decimal; leader 0 none,
// 1 dots, 2 hyphens, 3 a line, 4 a thick line, 5 an equals sign.
struct TabStop {
    int position = 0;
    std::uint8_t kind = 0, leader = 0;
    auto operator<=>(const TabStop&) const = default;
};

// The sets of tab stops a document's paragraphs use, each kept once and known by its index, so
// that a group's state holds a number (0: the set without stops).
class TabSets {
public:
    // The set that is `set` with a stop added (one at the same place replaced); `set` itself
    // when no more sets can be kept.
    int add(int set, const TabStop& stop);

    // The stops of a paragraph as the layout takes them: from the start of its first line.
    std::vector<TabStop> lineStops(int set, int leftIndent, int firstIndent) const;

    // The leader of the tab that is the i-th of its line.
    std::uint8_t leaderOfTab(int set, int i, int leftIndent, int firstIndent) const;

    // Gives the paragraph at the cursor, whose text is written, its format and the tab
    // positions of a set of stops for that text (where it has right, centre or decimal stops,
    // each of its lines becomes a paragraph); the cursor stays at its end.
    void formatParagraph(QTextCursor& cursor, QTextBlockFormat format, int set, int leftIndent, int firstIndent) const;

private:
    std::vector<std::vector<TabStop>> sets_ = std::vector<std::vector<TabStop>>(1);
    std::map<std::vector<TabStop>, int> index_;
};

} // namespace ui::rtf
