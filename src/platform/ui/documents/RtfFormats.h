// Fonts, colours and the character formats of runs: the font and colour tables as the document
// gives them, and the format each run gets from them.
#pragma once

#include "platform/ui/documents/RtfKeywords.h"
#include "platform/ui/documents/RtfState.h"
#include "platform/ui/documents/RtfSymbolFonts.h"

#include <QString>
#include <QTextCharFormat>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace ui::rtf {

class Formats {
public:
    // `beforeChange` runs before an entry of a table changes the formats of runs, so that the
    // runs read before it are written with the formats they had.
    explicit Formats(std::function<void()> beforeChange) : beforeChange_(std::move(beforeChange)) {}

    // The font table's \fN: the entry it begins.
    void beginFont(int number);
    // The entry's \fcharsetN.
    void fontCharset(int charset) { fontCharset_ = charset; }
    // The colour table begins.
    void beginColors() { colorEntry_ = {}; }
    // A word of the colour table (null: one the reader does not know): \redN, \greenN and \blueN
    // give the entry's parts; any word marks the entry as given.
    void colorWord(const Keyword* keyword, int value);
    // A character of the font table, or of the colour table.
    void tableText(QChar ch, bool fontTable);

    // The symbol font that a font of the table is (SymbolFont::None for a font of text).
    SymbolFont symbolFont(int font) const
    {
        if (symbolFonts_.empty())
            return SymbolFont::None;
        const auto it = symbolFonts_.find(font);
        return it == symbolFonts_.end() ? SymbolFont::None : it->second;
    }

    // The format of a run.
    QTextCharFormat charFormat(const CharKey& k);

private:
    struct ColorEntry {
        int r = 0, g = 0, b = 0;
        bool set = false;
    };

    std::function<void()> beforeChange_;
    std::vector<std::pair<CharKey, QTextCharFormat>> formats_;
    std::map<int, QString> fonts_;
    int fontNumber_ = -1;
    QString fontName_;
    int fontCharset_ = 0;
    std::map<int, SymbolFont> symbolFonts_;   // the fonts of the table that are symbol fonts
    std::vector<ColorEntry> colors_;
    ColorEntry colorEntry_;
};

} // namespace ui::rtf
