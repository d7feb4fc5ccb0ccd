// The tokenizer (see RtfTokenizer.h): control words and symbols, \bin, \'hh and \uN.
#include "platform/ui/documents/RtfTokenizer.h"

#include "platform/ui/documents/RtfReader.h"

#include <algorithm>

namespace ui::rtf {

static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Whether a token, read while characters still stand for a \uN, is one of them. The word of a
// destination is not (it belongs after a group's start, which ends them anyway).
static bool standsForUnicode(const Token& t)
{
    if (t.type == Token::Text)
        return true;
    if (t.type != Token::Word)
        return false;
    return !t.keyword || !isDestination(t.keyword->kw);
}

Token Tokenizer::read(int uc)
{
    const int n = in_.size();
    Token t;
    while (pos_ < n) {
        const char c = in_.at(pos_++);
        if (c == '{' || c == '}') {
            pendingSkip_ = 0;
            t.type = c == '{' ? Token::Open : Token::Close;
            return t;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c == '\\') {
            if (!control(t))
                continue;
        } else {
            t.type = Token::Text;
            t.ch = static_cast<unsigned char>(c) < 0x80 ? QChar(QLatin1Char(c))
                                                        : RtfReader::fromCp1252(static_cast<unsigned char>(c));
        }
        if (pendingSkip_ > 0 && standsForUnicode(t)) {
            --pendingSkip_;
            t = {};
            continue;
        }
        if (t.keyword && t.keyword->kw == Kw::U) {
            int code = t.value;
            if (code < 0)
                code += 65536;
            t.ch = code > 0 && code <= 0xFFFF ? QChar(static_cast<char16_t>(code)) : QChar();
            pendingSkip_ = uc;
        }
        return t;
    }
    return t;   // End
}

// Reads one control word or symbol, the backslash read; false when it gives no token.
bool Tokenizer::control(Token& t)
{
    const int n = in_.size();
    const int i = pos_;
    if (i >= n)
        return false;
    const char c = in_.at(i);
    if (isLetter(c)) {
        int j = i;
        while (j < n && j - i < 32 && isLetter(in_.at(j)))
            ++j;
        const std::string_view word(in_.constData() + i, std::size_t(j - i));
        while (j < n && isLetter(in_.at(j)))   // an absurdly long word: drop the rest
            ++j;
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (j < n && in_.at(j) == '-' && j + 1 < n && isDigit(in_.at(j + 1))) {
            negative = true;
            ++j;
        }
        int digits = 0;
        while (j < n && isDigit(in_.at(j))) {
            if (digits < 10)
                param = param * 10 + (in_.at(j) - '0');
            ++digits;
            ++j;
            hasParam = true;
        }
        if (negative)
            param = -param;
        if (j < n && in_.at(j) == ' ')
            ++j;
        const int value = static_cast<int>(std::clamp<long long>(param, -2147483647LL, 2147483647LL));
        if (word == "bin") {
            // Raw bytes follow; they may hold braces, so they come whole, as one token.
            const long long bytes = std::clamp<long long>(value, 0, n - j);
            t.type = Token::Binary;
            t.text = std::string_view(in_.constData() + j, std::size_t(bytes));
            pos_ = j + static_cast<int>(bytes);
            return true;
        }
        t.type = Token::Word;
        if (const auto found = keywords_.find(word); found != keywords_.end())
            t.keyword = &found->second;
        t.hasParam = hasParam;
        t.value = value;
        pos_ = j;
        return true;
    }
    if (c == '\'') {
        int value = 0;
        int j = i + 1;
        int got = 0;
        for (int v; j < n && got < 2 && (v = hexValue(in_.at(j))) >= 0;) {
            value = value * 16 + v;
            ++j;
            ++got;
        }
        pos_ = j;
        if (got == 0)
            return false;
        t.type = Token::Text;
        t.ch = RtfReader::fromCp1252(static_cast<unsigned char>(value));
        return true;
    }
    pos_ = i + 1;
    t.type = Token::Text;
    switch (c) {
    case '\\': case '{': case '}': t.ch = QLatin1Char(c); break;
    case '~': t.ch = QChar(0x00A0); break;
    case '_': t.ch = QLatin1Char('-'); break;
    case '\t': t.ch = QLatin1Char('\t'); break;
    default:                            // \* and a line end; \- optional hyphen, \: and others
        t.type = Token::Symbol;
        t.symbol = c;
        break;
    }
    return true;
}

} // namespace ui::rtf
