// Tab stops: each set kept once and known by its index; the stops of a paragraph as the layout
// takes them from its first line; a tab's leader; and a paragraph's tab positions, given with
// its text so that Qt puts each tab's text where it belongs, their measuring within a bound
// (see tabPositions and formatParagraph).
#include "platform/ui/documents/RtfTabStops.h"

#include "platform/ui/forms/Twips.h"

#include <QTextBlock>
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

// For each of `stops` stops, whether the number a tab brings to it has no decimal point (a
// first '.' with a digit beside it): the i-th tab of the line brings its text, up to the next
// tab, to the i-th stop, as for leaders.
static std::vector<bool> withoutPoint(std::size_t stops, QStringView line)
{
    std::vector<bool> without(stops, false);
    qsizetype tab = line.indexOf(QLatin1Char('\t'));
    for (std::size_t i = 0; i < stops && tab >= 0; ++i) {
        const qsizetype next = line.indexOf(QLatin1Char('\t'), tab + 1);
        const QStringView text = line.sliced(tab + 1, (next < 0 ? line.size() : next) - tab - 1);
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        without[i] = dot < 0 || !((dot > 0 && text[dot - 1].isDigit()) || (dot + 1 < text.size() && text[dot + 1].isDigit()));
        tab = next;
    }
    return without;
}

// A left stop would do for a left tab, but the text engine measures all the rest of the
// line for each left tab (a line of thousands of tabs takes seconds); a delimiter tab whose
// delimiter never occurs is a left tab without that. Right, centre and decimal stops are
// measured to the next tab or decimal point, through the rest of the paragraph when none
// follows: a paragraph where that work is too much (`leftOnly`) gets left stops.
//
// Qt's decimal (delimiter) tab takes the first '.' anywhere after the tab, past the tabs after
// it (a number without a point runs into the next one's), and where there is none it starts the
// text at the stop. So a decimal stop is a delimiter tab only where the number reaching it has
// its point there; a number without one gets a right tab, which ends it at the stop. A stop that
// no tab reaches by its place stays a delimiter tab. `line` is the paragraph's one line.
static QList<QTextOption::Tab> tabPositions(const std::vector<TabStop>& stops, QStringView line, bool leftOnly)
{
    const bool decimal = std::any_of(stops.begin(), stops.end(), [](const TabStop& t) { return t.kind == 3; });
    const std::vector<bool> without = decimal && !leftOnly ? withoutPoint(stops.size(), line) : std::vector<bool>();
    QList<QTextOption::Tab> tabs;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        const TabStop& t = stops[i];
        const qreal x = t.position / double(kTwipsPerPixel);
        if (leftOnly || t.kind == 0)
            tabs.append(QTextOption::Tab(x, QTextOption::DelimiterTab, kNoDelimiter));
        else if (t.kind == 3 && (i >= without.size() || !without[i]))
            tabs.append(QTextOption::Tab(x, QTextOption::DelimiterTab, QLatin1Char('.')));
        else
            tabs.append(QTextOption::Tab(x, t.kind == 1 ? QTextOption::CenterTab : QTextOption::RightTab));
    }
    return tabs;
}

static bool measured(const TabStop& t) { return t.kind != 0; }

// Qt measures what a tab to a right, centre or decimal stop moves up to the next tab of the
// paragraph, through the lines after it: in a paragraph with such stops, each line parted by a
// line separator (\line; the paragraphs of a cell) becomes a paragraph of its own, and keeps
// the look of a line: the spacing before the first line and after the last, the first-line
// indent on the first, the stops of the first line on all, as before.
void TabSets::formatParagraph(QTextCursor& cursor, QTextBlockFormat format, int set, int leftIndent,
                              int firstIndent) const
{
    const std::vector<TabStop> stops = lineStops(set, leftIndent, firstIndent);
    if (stops.empty()) {
        cursor.setBlockFormat(format);
        return;
    }
    const QTextBlock block = cursor.block();
    // Left stops alone need nothing of the text.
    const bool anyMeasured = std::any_of(stops.begin(), stops.end(), measured);
    const QString text = anyMeasured ? block.text() : QString();
    const bool leftOnly = anyMeasured && text.count(QLatin1Char('\t')) * text.size() > kTabWork;
    std::vector<qsizetype> breaks;
    if (anyMeasured && !leftOnly)
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == QChar::LineSeparator)
                breaks.push_back(i);
    if (breaks.empty()) {
        format.setTabPositions(tabPositions(stops, text, leftOnly));
        cursor.setBlockFormat(format);
        return;
    }
    // From the last line back, so that the places of those before stay.
    QTextCursor at(cursor.document());
    QTextBlockFormat line = format;
    line.setTopMargin(0);
    line.setTextIndent(0);
    for (std::size_t k = breaks.size(); k-- > 0;) {
        const qsizetype from = breaks[k] + 1, to = k + 1 < breaks.size() ? breaks[k + 1] : text.size();
        line.setTabPositions(tabPositions(stops, QStringView(text).sliced(from, to - from), false));
        if (k + 1 < breaks.size())
            line.setBottomMargin(0);
        at.setPosition(block.position() + int(breaks[k]));
        at.deleteChar();
        at.insertBlock(line);
    }
    format.setBottomMargin(0);
    format.setTabPositions(tabPositions(stops, QStringView(text).first(breaks.front()), false));
    at.setPosition(block.position());
    at.setBlockFormat(format);
}

} // namespace ui::rtf
