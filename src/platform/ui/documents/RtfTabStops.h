#pragma once

#include <QChar>
#include <QList>
#include <QTextOption>
#include <compare>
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

QList<QTextOption::Tab> tabPositions(const std::vector<TabStop>& stops, bool leftOnly);
bool tooMuchTabWork(const std::vector<TabStop>& stops, qsizetype tabs, qsizetype length);

} // namespace ui::rtf
