// Tab stops: each set kept once and known by its index; the stops of a paragraph as the layout
// takes them from its first line; a tab's leader; and tab positions whose measuring stays
// within a bound (see tabPositions).
#include "platform/ui/documents/RtfTabStops.h"

#include "platform/ui/forms/Twips.h"

#include <algorithm>

namespace ui::rtf {

constexpr std::size_t kMaxTabStops = 32;
constexpr std::size_t kMaxTabSets = 4096;
// Qt finds the place of a right, centre or decimal tab by walking the rest of its paragraph: a
// paragraph whose tabs times characters pass this gets left stops only (see tabPositions).
constexpr qsizetype kTabWork = qsizetype(1) << 22;

int TabSets::add(int set, const TabStop& stop)
{
    std::vector<TabStop> stops = sets_[set];
    const auto at = std::lower_bound(stops.begin(), stops.end(), stop,
                                     [](const TabStop& a, const TabStop& b) { return a.position < b.position; });
    if (at != stops.end() && at->position == stop.position)
        *at = stop;
    else if (stops.size() < kMaxTabStops)
        stops.insert(at, stop);
    const auto known = index_.find(stops);
    if (known != index_.end())
        return known->second;
    if (sets_.size() >= kMaxTabSets)
        return set;
    const int added = int(sets_.size());
    index_.emplace(stops, added);
    sets_.push_back(std::move(stops));
    return added;
}

// The tab stops of a paragraph as the layout takes them: from the start of its first line,
// the hanging indent's own stop among them. (A paragraph in a cell has no indents here.)
std::vector<TabStop> TabSets::lineStops(int set, int leftIndent, int firstIndent) const
{
    const int lineStart = std::max(0, leftIndent) + firstIndent;
    bool hanging = firstIndent < 0 && leftIndent > 0;
    std::vector<TabStop> stops;
    for (const TabStop& t : sets_[set]) {
        if (hanging && t.position >= leftIndent) {
            if (t.position > leftIndent)
                stops.push_back({leftIndent - lineStart});
            hanging = false;
        }
        if (t.position > lineStart)
            stops.push_back({t.position - lineStart, t.kind, t.leader});
    }
    if (hanging)
        stops.push_back({leftIndent - lineStart});
    return stops;
}

// The leader of the tab that is the i-th of its line: the i-th stop's, as a line whose text
// passes none of its stops has it. Qt's layout draws no leaders; a tab's own underline, in
// the leader's style, takes their place.
std::uint8_t TabSets::leaderOfTab(int set, int i, int leftIndent, int firstIndent) const
{
    if (set == 0)
        return 0;
    const std::vector<TabStop> stops = lineStops(set, leftIndent, firstIndent);
    return std::size_t(i) < stops.size() ? stops[i].leader : 0;
}

// A left stop would do for a left tab, but the text engine measures all the rest of the
// line for each left tab (a line of thousands of tabs takes seconds); a delimiter tab whose
// delimiter never occurs is a left tab without that. Right, centre and decimal stops are
// measured to the next tab or decimal point, through the rest of the paragraph when none
// follows: a paragraph where that work is too much (`leftOnly`) gets left stops.
QList<QTextOption::Tab> tabPositions(const std::vector<TabStop>& stops, bool leftOnly)
{
    QList<QTextOption::Tab> tabs;
    for (const TabStop& t : stops) {
        const qreal x = t.position / double(kTwipsPerPixel);
        if (leftOnly || t.kind == 0)
            tabs.append(QTextOption::Tab(x, QTextOption::DelimiterTab, kNoDelimiter));
        else if (t.kind == 3)
            tabs.append(QTextOption::Tab(x, QTextOption::DelimiterTab, QLatin1Char('.')));
        else
            tabs.append(QTextOption::Tab(x, t.kind == 1 ? QTextOption::CenterTab : QTextOption::RightTab));
    }
    return tabs;
}

bool tooMuchTabWork(const std::vector<TabStop>& stops, qsizetype tabs, qsizetype length)
{
    return tabs * length > kTabWork
           && std::any_of(stops.begin(), stops.end(), [](const TabStop& t) { return t.kind != 0; });
}

} // namespace ui::rtf
