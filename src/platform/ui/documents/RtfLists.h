// Numbered and bulleted lists as the list table says. Some writers give a list paragraph's
// number only by naming its list and level (\lsN, \ilvlN) and leave the number to the reader;
// others also write it out (\listtext), and what they wrote is shown. The list table gives
// each list's levels: how each numbers (1 2 3, a b c, i ii iii, A B C, I II III, a bullet), the
// first number, and the text around the numbers (\leveltext, where a placeholder stands for
// the number of a level: "\'00.\'01." is "2.1."). The override table names the lists the
// paragraphs use (\lsN), and may restart a level. Numbers run on through a list, whichever of
// its overrides a paragraph names, and a level restarts below each paragraph of a higher one.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace ui::rtf {

// Kw::ListWord: which word of the list tables.
enum class ListWord : std::uint8_t {
    Table, OverrideTable,               // \listtable, \listoverridetable (Kw::ListTable)
    List, Level, Format, StartAt, Follow, LevelText, ListId,
    Override, OverrideLevel, OverrideStartAt,
};

// Where in the list tables a word stands.
enum class ListPlace : std::uint8_t { Lists, Overrides, OverrideLevel };

class Lists {
public:
    static constexpr int kLevels = 9;

    // Reading the tables: a word, the list override a \lsN names, the font a level's number
    // takes (\fN), a character of a level's text.
    void word(ListWord word, int value, ListPlace place);
    void overrideNumber(int ls);
    void levelFont(int font);
    void levelText(QChar ch);

    // The number of the next paragraph of the list that override `ls` names, at `level` (from
    // 0), with what follows it (a tab or a blank), and the font it takes (-1: the paragraph's);
    // nothing where the tables have no such list, or where the level shows no number.
    struct Mark {
        QString text;
        int font = -1;
    };
    std::optional<Mark> next(int ls, int level);

private:
    struct Level {
        int format = 0;          // \levelnfc
        int start = 1;           // \levelstartat
        int follow = 0;          // \levelfollow: 0 a tab, 1 a blank, 2 nothing
        int font = -1;
        QString text;            // \leveltext: its length, then its characters
    };
    struct List {
        std::vector<Level> levels;
        std::array<int, kLevels> numbers{};
        std::array<bool, kLevels> counted{};   // numbers[i] is the last number given at level i
    };
    struct Override {
        struct Restart {         // an \lfolevel: \listoverridestartat restarts its level, at its
            bool restart = false;    // \levelstartatN or else at the level's own first number
            std::optional<int> start;
        };
        int listId = 0;
        std::array<Restart, kLevels> restarts{};
        int levels = 0;          // the \lfolevel groups read, one for each level in turn
        bool used = false;       // its restarts are made where a paragraph first names it
    };

    Level* readingLevel();
    QString label(const List& list, int level) const;

    std::vector<List> lists_;
    bool levelOpen_ = false;                   // the last list's last level is being read
    std::map<int, std::size_t> listIds_;       // \listid: its list
    std::vector<Override> overrides_;
    std::map<int, std::size_t> overrideIds_;   // \ls: its override
};

} // namespace ui::rtf
