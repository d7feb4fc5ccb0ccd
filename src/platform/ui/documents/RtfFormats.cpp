// The font and colour tables, and the formats of runs, each built once for its key (the last
// few kept, as documents switch among a handful).
#include "platform/ui/documents/RtfFormats.h"

#include <QColor>
#include <algorithm>

namespace ui::rtf {

constexpr std::size_t kKeptFormats = 16;

void Formats::beginFont(int number)
{
    fontNumber_ = number;
    fontName_.clear();
    fontCharset_ = 0;
}

void Formats::colorWord(const Keyword* keyword, int value)
{
    if (keyword && keyword->kw == Kw::Red) colorEntry_.r = value;
    else if (keyword && keyword->kw == Kw::Green) colorEntry_.g = value;
    else if (keyword && keyword->kw == Kw::Blue) colorEntry_.b = value;
    colorEntry_.set = true;
}

// Font names end with ';' in the font table; so do colour entries in the colour table.
// Text read before a table entry keeps the format it had then.
void Formats::tableText(QChar ch, bool fontTable)
{
    if (fontTable) {
        if (ch == QLatin1Char(';')) {
            if (fontNumber_ >= 0 && fonts_.size() < 4096) {
                beforeChange_();
                formats_.clear();
                fonts_[fontNumber_] = fontName_.trimmed();
                if (const SymbolFont symbol = symbolFontOf(fonts_[fontNumber_], fontCharset_); symbol != SymbolFont::None)
                    symbolFonts_[fontNumber_] = symbol;
                else
                    symbolFonts_.erase(fontNumber_);
            }
            fontName_.clear();
        } else if (fontName_.size() < 256) {
            fontName_.append(ch);
        }
    } else if (ch == QLatin1Char(';') && colors_.size() < 4096) {
        beforeChange_();
        formats_.clear();
        colors_.push_back(colorEntry_);
        colorEntry_ = {};
    }
}

// The format of a run. Documents switch among a handful of formats, so the last few built
// are kept.
QTextCharFormat Formats::charFormat(const CharKey& k)
{
    for (const auto& [key, format] : formats_)
        if (key == k)
            return format;
    QTextCharFormat f;
    if (auto it = fonts_.find(k.font); it != fonts_.end() && !it->second.isEmpty())
        f.setFontFamilies(QStringList{it->second});
    if (k.color > 0 && static_cast<std::size_t>(k.color) < colors_.size() && colors_[k.color].set) {
        const ColorEntry& c = colors_[k.color];
        f.setForeground(QColor(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)));
    }
    f.setFontWeight(k.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(k.italic);
    f.setFontUnderline(k.underline);
    if (k.leader != 0) {
        static const QTextCharFormat::UnderlineStyle leaders[] = {
            QTextCharFormat::DotLine, QTextCharFormat::DashUnderline, QTextCharFormat::SingleUnderline};
        f.setUnderlineStyle(leaders[std::min(k.leader - 1, 2)]);   // a thick or double line: a line
    }
    f.setFontStrikeOut(k.strike || k.deleted);
    f.setFontPointSize(k.fontSizeHalfPoints / 2.0);
    if (k.verticalAlign == 1)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (k.verticalAlign == 2)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (formats_.size() >= kKeptFormats)
        formats_.erase(formats_.begin());
    formats_.emplace_back(k, f);
    return f;
}

} // namespace ui::rtf
