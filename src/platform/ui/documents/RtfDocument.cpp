// What callers of the reader use (see RtfReader.h): telling a document's kind by its bytes,
// and putting its content into a QTextDocument without laying it out meanwhile; the reading
// itself is the Reader's (RtfParser.h).
#include "platform/ui/documents/RtfReader.h"

#include "platform/ui/documents/RtfParser.h"
#include "platform/ui/forms/Twips.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace ui {
namespace rtf {

int bomLength(const QByteArray& b)
{
    return b.startsWith("\xEF\xBB\xBF") ? 3 : 0;
}

Kind kindOf(const QByteArray& bytes)
{
    if (RtfReader::looksLikeRtf(bytes))
        return Kind::Rtf;
    return RtfReader::looksLikeText(bytes) ? Kind::Text : Kind::Binary;
}

// The half-inch default tab stops of RTF.
void useRtfTabs(QTextDocument* document)
{
    QTextOption option = document->defaultTextOption();
    option.setTabStopDistance(720.0 / kTwipsPerPixel);
    document->setDefaultTextOption(option);
}

// Replaces the document's content with nothing laid out meanwhile: an edit block on a document
// without a page size. Giving the page size back lays the document out from its start, and
// lazily, as a text view's document is: the part on screen first, the rest in steps while the
// program goes on. `beforeLayout` runs while nothing is laid out yet (a view's cursor moved
// then costs nothing). Undo records of a document nobody edits would only take memory.
void replaceContent(const QByteArray& bytes, Kind kind, QTextDocument* document,
                    const std::function<void()>& beforeLayout)
{
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    const QSizeF page = document->pageSize();
    document->setPageSize(QSizeF(0, 0));   // a null size: the layout waits
    QTextCursor block(document);
    block.beginEditBlock();
    document->clear();
    if (kind == Kind::Rtf) {
        useRtfTabs(document);
        Reader(bytes, document).run();
    } else if (kind == Kind::Text) {
        const QByteArray body = bytes.mid(bomLength(bytes));
        QString text = QString::fromUtf8(body);
        if (text.contains(QChar::ReplacementCharacter)) {
            text.clear();
            text.reserve(body.size());
            for (char c : body)
                text.append(RtfReader::fromCp1252(static_cast<unsigned char>(c)));
        }
        QTextCursor(document).insertText(text);
    }
    block.endEditBlock();
    if (beforeLayout)
        beforeLayout();
    document->setPageSize(page);
    document->setUndoRedoEnabled(undo);
}

} // namespace rtf

using rtf::Kind;
using rtf::bomLength;
using rtf::kindOf;
using rtf::replaceContent;

QChar RtfReader::fromCp1252(unsigned char b)
{
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    if (b >= 0x80 && b <= 0x9F)
        return QChar(high[b - 0x80]);
    return QChar(static_cast<char16_t>(b));
}

bool RtfReader::looksLikeRtf(const QByteArray& bytes)
{
    int i = bomLength(bytes);
    while (i < bytes.size() && (bytes.at(i) == ' ' || bytes.at(i) == '\r' || bytes.at(i) == '\n' || bytes.at(i) == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

bool RtfReader::looksLikeText(const QByteArray& bytes)
{
    return !bytes.left(4096).contains('\0');
}

void RtfReader::read(const QByteArray& rtf, QTextDocument* document)
{
    replaceContent(rtf, Kind::Rtf, document);
}

bool RtfReader::readDocument(const QByteArray& bytes, QTextDocument* document)
{
    const Kind kind = kindOf(bytes);
    replaceContent(bytes, kind, document);
    return kind != Kind::Binary;
}

} // namespace ui
