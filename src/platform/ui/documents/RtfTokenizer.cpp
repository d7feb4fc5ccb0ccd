#include "platform/ui/documents/RtfParser.h"

namespace ui::rtf {

static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static bool isDigit(char c) { return c >= '0' && c <= '9'; }
static bool isHex(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
static int hexValue(char c)
{
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

void Reader::step()
{
    const char c = in_.at(pos_);
    if (c == '{') {
        ++pos_;
        openGroup();
    } else if (c == '}') {
        ++pos_;
        closeGroup();
    } else if (c == '\\') {
        pos_ = controlAt(pos_ + 1);
    } else if (c == '\r' || c == '\n') {
        ++pos_;
    } else {
        ++pos_;
        if (c == '\t')
            textChar(QLatin1Char('\t'));
        else
            byteChar(static_cast<unsigned char>(c));
    }
}

// Reads one control word or symbol starting after the backslash; returns the next index.
int Reader::controlAt(int i)
{
    const int n = in_.size();
    if (i >= n)
        return n;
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
            // Raw bytes follow; they may hold braces, so step over them whatever we do.
            const long long skipBytes = std::clamp<long long>(value, 0, n - j);
            return j + static_cast<int>(skipBytes);
        }
        controlWord(word, hasParam, value);
        return j;
    }
    if (c == '\'') {
        int value = 0;
        int j = i + 1;
        int got = 0;
        while (j < n && got < 2 && isHex(in_.at(j))) {
            value = value * 16 + hexValue(in_.at(j));
            ++j;
            ++got;
        }
        if (got > 0)
            byteChar(static_cast<unsigned char>(value));
        return j;
    }
    switch (c) {
    case '\\': case '{': case '}': textChar(QLatin1Char(c)); break;
    case '~': textChar(QChar(0x00A0)); break;
    case '_': textChar(QLatin1Char('-')); break;
    case '*':                           // an optional destination we do not know
        st_.skip = true;
        st_.dest = State::Ignored;
        break;
    case '\r': case '\n': paragraph(); break;
    case '\t': textChar(QLatin1Char('\t')); break;
    default: break;                     // \- optional hyphen, \: and others: nothing
    }
    return i + 1;
}

} // namespace ui::rtf
