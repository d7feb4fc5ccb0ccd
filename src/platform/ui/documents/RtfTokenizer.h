// The reader's tokenizer: bytes to tokens (a group's start and end, control words with their
// parameters, control symbols, and the characters of the text). What bytes stand for is decided
// here and nowhere else: the raw bytes after \binN come as one token (they may hold braces), \'hh
// is a byte of the code page, \uN a character, and the characters after \uN that stand for it
// in readers without Unicode (as many as the group's \uc says; each is a character, a \'hh or
// a control word, and a group's start or end ends them) are passed over, in skipped groups and
// the font table as in the text. A control word comes with its keyword. What a token means to
// the document is the reader's to decide.
#pragma once

#include "platform/ui/documents/RtfKeywords.h"

#include <QByteArray>
#include <QChar>
#include <string_view>

namespace ui::rtf {

// The value of a hexadecimal digit; -1 for any other byte.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Token {
    // Run: characters of the text as they stand (printable ASCII other than braces and backslashes);
    // Binary: the raw bytes after \binN
    enum Type { End, Open, Close, Word, Symbol, Text, Run, Binary };
    Type type = End;
    std::string_view text;   // Run: the characters; Binary: the bytes
    const Keyword* keyword = nullptr;   // Word: what the reader makes of it; null for a word it passes over
    bool hasParam = false;   // Word: a number follows the word
    int value = 0;           // Word: that number, clamped to an int (0 without one)
    QChar ch;                // Text: the character; the word \u: the character it gives, null for none
    char symbol = 0;         // Symbol: the character after the backslash (*, a line end, -, : ...)
};

class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& in) : in_(in) {}

    bool atEnd() const { return pos_ >= in_.size(); }

    // The next token, End once the input has ended. `uc`: how many characters stand for a
    // \uN read now (the group's \uc).
    Token next(int uc)
    {
        // Most bytes are characters of the text as they stand: they come as a run.
        if (pendingSkip_ == 0) {
            const char* bytes = in_.constData();
            const int n = in_.size();
            int end = pos_;
            while (end < n && isPlain(bytes[end]))
                ++end;
            if (end > pos_) {
                Token t;
                t.type = Token::Run;
                t.text = std::string_view(bytes + pos_, std::size_t(end - pos_));
                pos_ = end;
                return t;
            }
        }
        return read(uc);
    }

private:
    // A printable ASCII character other than a brace or a backslash: in the text as it stands.
    static bool isPlain(char c) { return c >= ' ' && c != '{' && c != '}' && c != '\\'; }
    Token read(int uc);
    bool control(Token& t);

    const QByteArray& in_;
    const KeywordTable& keywords_ = keywords();
    int pos_ = 0;
    int pendingSkip_ = 0;   // characters after a \uN still to pass over
};

} // namespace ui::rtf
