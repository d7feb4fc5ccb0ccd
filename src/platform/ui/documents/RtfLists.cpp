// List numbers from the list and override tables (see RtfLists.h), and the reader's list words:
// the tables read, a list paragraph's number written before its first text, and a \listtext
// kept apart until its group ends, to be shown where it holds a number.
#include "platform/ui/documents/RtfLists.h"

#include "platform/ui/documents/RtfParser.h"

#include <algorithm>
#include <utility>

namespace ui::rtf {

namespace {

constexpr std::size_t kMaxLists = 4096;
constexpr int kMaxLevelText = 64;
constexpr int kMaxNumber = 1 << 20;

// The number of a level in its numbering (\levelnfc): 1 2 3, I II III, i ii iii, A B C, a b c,
// 01 02 03; a bullet's level, or one of no number, has none. Other numberings count in digits.
QString numberText(int n, int format)
{
    switch (format) {
    case 1: return noteLabel(n, Numbering::UpperRoman);
    case 2: return noteLabel(n, Numbering::LowerRoman);
    case 3: return noteLabel(n, Numbering::UpperAlpha);
    case 4: return noteLabel(n, Numbering::LowerAlpha);
    case 22: return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    case 23: case 255: return {};
    default: return QString::number(n);
    }
}

} // namespace

Lists::Level* Lists::readingLevel()
{
    if (lists_.empty() || lists_.back().levels.empty() || !levelOpen_)
        return nullptr;
    return &lists_.back().levels.back();
}

void Lists::word(ListWord word, int value, ListPlace place)
{
    if (place == ListPlace::Lists) {
        Level* level = readingLevel();
        switch (word) {
        case ListWord::List:
            levelOpen_ = false;
            if (lists_.size() < kMaxLists)
                lists_.emplace_back();
            break;
        case ListWord::Level:
            if (lists_.empty())
                lists_.emplace_back();
            levelOpen_ = lists_.back().levels.size() < kLevels;   // more levels than lists have: none
            if (levelOpen_)
                lists_.back().levels.emplace_back();
            break;
        case ListWord::Format: if (level) level->format = std::clamp(value, 0, 255); break;
        case ListWord::StartAt: if (level) level->start = std::clamp(value, 0, kMaxNumber); break;
        case ListWord::Follow: if (level) level->follow = std::clamp(value, 0, 2); break;
        case ListWord::LevelText: if (level) level->text.clear(); break;
        case ListWord::ListId: if (!lists_.empty()) listIds_[value] = lists_.size() - 1; break;
        default: break;
        }
        return;
    }
    if (word == ListWord::Override) {
        if (overrides_.size() < kMaxLists)
            overrides_.emplace_back();
        return;
    }
    if (overrides_.empty())
        return;
    Override& o = overrides_.back();
    Override::Restart* restart = place == ListPlace::OverrideLevel && o.levels > 0 ? &o.restarts[o.levels - 1] : nullptr;
    switch (word) {
    case ListWord::ListId: o.listId = value; break;
    case ListWord::OverrideLevel: o.levels = std::min(o.levels + 1, kLevels); break;
    case ListWord::OverrideStartAt: if (restart) restart->restart = true; break;
    case ListWord::StartAt: if (restart) restart->start = std::clamp(value, 0, kMaxNumber); break;
    default: break;   // a level's format given in the override itself: its list's stays
    }
}

void Lists::overrideNumber(int ls)
{
    if (!overrides_.empty())
        overrideIds_[ls] = overrides_.size() - 1;
}

void Lists::levelFont(int font)
{
    if (Level* level = readingLevel())
        level->font = font;
}

void Lists::levelText(QChar ch)
{
    if (Level* level = readingLevel(); level && level->text.size() < kMaxLevelText)
        level->text.append(ch);
}

std::optional<Lists::Mark> Lists::next(int ls, int level)
{
    const auto o = overrideIds_.find(ls);
    if (o == overrideIds_.end())
        return std::nullopt;
    Override& override = overrides_[o->second];
    const auto l = listIds_.find(override.listId);
    if (l == listIds_.end())
        return std::nullopt;
    List& list = lists_[l->second];
    if (level < 0 || level >= int(list.levels.size()))
        return std::nullopt;
    if (!std::exchange(override.used, true)) {
        for (int i = 0; i < std::min(override.levels, int(list.levels.size())); ++i) {
            if (override.restarts[i].restart) {
                list.numbers[i] = override.restarts[i].start.value_or(list.levels[i].start) - 1;
                list.counted[i] = true;
            }
        }
    }
    list.numbers[level] = list.counted[level] ? std::min(list.numbers[level] + 1, kMaxNumber) : list.levels[level].start;
    list.counted[level] = true;
    for (int deeper = level + 1; deeper < kLevels; ++deeper)
        list.counted[deeper] = false;

    // The level's text: its first character is its length; a character below 9 stands for
    // the number of that level.
    const Level& at = list.levels[level];
    Mark mark;
    mark.font = at.font;
    const int length = at.text.isEmpty() ? 0 : at.text.at(0).unicode();
    for (const QChar c : at.text.mid(1, length)) {
        if (c.unicode() >= kLevels)
            mark.text += c;
        else if (const int k = c.unicode(); k < int(list.levels.size()))
            mark.text += numberText(list.counted[k] ? list.numbers[k] : list.levels[k].start, list.levels[k].format);
    }
    if (mark.text.isEmpty())
        return std::nullopt;
    if (at.follow < 2)
        mark.text += at.follow == 0 ? QLatin1Char('\t') : QLatin1Char(' ');
    return mark;
}

// A word of the list tables: the tables and their parts begin, and what each part says.
void Reader::listWord(const Token& t)
{
    const Keyword& k = *t.keyword;
    if (k.kw == Kw::ListTable) {
        st_.skip = true;
        st_.dest = k.list == ListWord::Table ? State::ListTable : State::Overrides;
        return;
    }
    const bool inLists = st_.dest == State::ListTable || st_.dest == State::LevelText;
    switch (k.kw) {
    case Kw::ListWord:
        if (k.list == ListWord::LevelText && inLists)
            st_.dest = State::LevelText;
        else if (k.list == ListWord::OverrideLevel && st_.dest == State::Overrides)
            st_.dest = State::OverrideLevel;
        lists_.word(k.list, t.value, inLists                               ? ListPlace::Lists
                                     : st_.dest == State::OverrideLevel ? ListPlace::OverrideLevel
                                                                        : ListPlace::Overrides);
        break;
    case Kw::Ls:
        if (!inLists)
            lists_.overrideNumber(t.value);
        break;
    case Kw::Font:
        if (inLists)
            lists_.levelFont(t.value);
        break;
    case Kw::U:
        if (st_.dest == State::LevelText && !t.ch.isNull())
            lists_.levelText(t.ch);
        break;
    default: break;
    }
}

// The number of the list paragraph being written, before its first text, as the list table
// gives it; counted, but not written, where the paragraph's \listtext gave it. A \listtext of
// only blanks is written where the table gives no number.
void Reader::writeListMark(Sink& s)
{
    const Sink::ListMark was = std::exchange(s.listMark, Sink::ListMark::Counted);
    const std::optional<Lists::Mark> mark = st_.ls > 0 ? lists_.next(st_.ls, st_.ilvl) : std::nullopt;
    if (was == Sink::ListMark::Given)
        return;
    if (!mark) {
        if (was == Sink::ListMark::Waiting)
            writeListText();
        return;
    }
    listText_.clear();
    CharKey chars = listChars_;   // as where the paragraph named its list
    if (mark->font >= 0)
        chars.font = mark->font;
    const CharKey text = std::exchange(st_.chars, chars);
    writeText(mark->text);
    st_.chars = text;
}

// The \listtext group ends: what it holds is the paragraph's number, as its writer numbered it,
// unless it holds only blanks (one writer leaves it so): then the list table's number is shown
// where it gives one.
void Reader::endListText()
{
    const bool blank = std::all_of(listText_.cbegin(), listText_.cend(), [](const auto& c) {
        return c.first == QLatin1Char(' ') || c.first == QLatin1Char('\t') || c.first == QChar::Nbsp;
    });
    if (blank) {
        if (!listText_.empty())
            out().listMark = Sink::ListMark::Waiting;
        return;
    }
    out().listMark = Sink::ListMark::Given;
    st_.dest = State::Body;   // the group's state, which ends now
    writeListText();
}

// The \listtext read, as it was written.
void Reader::writeListText()
{
    const CharKey chars = st_.chars;
    const std::vector<std::pair<QChar, CharKey>> text = std::exchange(listText_, {});
    for (const auto& [ch, format] : text) {
        st_.chars = format;
        textChar(ch);
    }
    st_.chars = chars;
}

} // namespace ui::rtf
