// The symbol fonts of word processors. Symbol and Wingdings draw signs of their own (Greek
// letters and mathematical signs, bullets, arrows, check marks) in the places of letters: a
// document gives such a sign as the byte of its place, in a font of the symbol character set,
// or as the private-use character U+F020-U+F0FF that stands for that byte. Shown as they come,
// they are letters or boxes; each is read here as the Unicode character it draws, which the
// fonts of this system have.
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

namespace ui::rtf {

enum class SymbolFont : std::uint8_t {
    None,        // a font of text
    Symbol,
    Wingdings,
    Other,       // another font of the symbol character set: its signs are not known here
};

// The symbol font a font table's entry names, by its name and its character set (2: symbols).
SymbolFont symbolFontOf(const QString& name, int charset);

// The character that `ch` draws in a font: null where it is not a sign known here (a letter of
// a text font among them). In a font of text only the private-use characters are signs, taken
// as the Symbol font's, or as Wingdings' where Symbol has only a piece of a larger sign there.
QChar drawnCharacter(SymbolFont font, QChar ch);

} // namespace ui::rtf
