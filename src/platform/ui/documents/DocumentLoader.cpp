// The document loader: small documents read at once, a large one's first part shown at once
// and the whole read in slices between the window's events, handed to the view in one piece.
#include "platform/ui/documents/DocumentLoader.h"

#include "platform/ui/documents/RtfParser.h"

#include <QAbstractTextDocumentLayout>
#include <QDeadlineTimer>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <memory>

namespace ui {

using rtf::Kind;
using rtf::Reader;
using rtf::kindOf;
using rtf::replaceContent;
using rtf::useRtfTabs;

namespace {

// Whether the group that opens at `from` closes before `to` (the raw bytes of a \bin passed over).
bool closesBefore(const QByteArray& bytes, qsizetype from, qsizetype to)
{
    int depth = 0;
    for (qsizetype i = from; i < to; ++i) {
        const char c = bytes.at(i);
        if (c == '\\') {
            if (bytes.mid(i + 1, 3) == "bin") {
                qsizetype j = i + 4, count = 0;
                for (; j < to && j - i < 16 && bytes.at(j) >= '0' && bytes.at(j) <= '9'; ++j)
                    count = count * 10 + (bytes.at(j) - '0');
                i = j + (j < to && bytes.at(j) == ' ') + count - 1;
            } else {
                ++i;   // an escaped character, or a word's first letter
            }
        } else if (c == '{') {
            ++depth;
        } else if (c == '}' && --depth == 0) {
            return true;
        }
    }
    return false;
}

// The first part of a large RTF document, cut at a line end where there is one near the
// size (writers end their lines between words and control words), and before a picture whose
// data the cut would break: the whole document shows it moments later.
QByteArray firstPart(const QByteArray& bytes)
{
    const qsizetype lineEnd = bytes.lastIndexOf('\n', DocumentLoader::kFirstPart);
    qsizetype cut = lineEnd >= DocumentLoader::kFirstPart / 2 ? lineEnd : DocumentLoader::kFirstPart;
    const qsizetype picture = bytes.lastIndexOf("{\\pict", cut);
    if (picture >= 0 && !closesBefore(bytes, picture, cut))
        cut = picture;
    return bytes.left(cut);
}

constexpr int kSliceMs = 15;   // one slice of background reading: the window answers between

} // namespace

// The whole document being read while the view shows its first part: a document of its own
// that nothing lays out, in one edit block (outside one, every insert would lay its paragraph
// out to place the cursor), so that its slices cost only the reading.
struct DocumentLoader::Background {
    explicit Background(const QByteArray& rtf)
        : bytes(rtf), document(std::make_unique<QTextDocument>()), edit(document.get())
    {
        document->setUndoRedoEnabled(false);
        // Laid out once, lazily, when the view gives it its width (a picture read gives it a
        // layout early); a layout made before that would lay the first screens out at no width.
        document->setPageSize(QSizeF(0, 0));
        useRtfTabs(document.get());
        edit.beginEditBlock();
        reader = std::make_unique<Reader>(bytes, document.get());
    }

    // The document read to its end, for the view.
    QTextDocument* take()
    {
        reader->finish();
        edit.endEditBlock();
        return document.release();
    }

    const QByteArray bytes;
    std::unique_ptr<QTextDocument> document;
    QTextCursor edit;
    std::unique_ptr<Reader> reader;
};

DocumentLoader::DocumentLoader(QTextEdit* view) : QObject(view), view_(view) {}

DocumentLoader::~DocumentLoader() = default;

bool DocumentLoader::show(const QByteArray& bytes)
{
    background_.reset();
    ++generation_;
    const Kind kind = kindOf(bytes);
    const auto toStart = [this] { view_->moveCursor(QTextCursor::Start); };
    if (kind != Kind::Rtf || bytes.size() <= kReadAtOnce) {
        replaceContent(bytes, kind, view_->document(), toStart);
        return kind != Kind::Binary;
    }
    replaceContent(firstPart(bytes), kind, view_->document(), toStart);
    background_ = std::make_unique<Background>(bytes);
    QTimer::singleShot(0, this, [this, generation = generation_] { readSlice(generation); });
    return true;
}

void DocumentLoader::readSlice(int generation)
{
    if (!background_ || generation != generation_)
        return;   // the view has been given another document since
    if (!background_->reader->advance(QDeadlineTimer(kSliceMs))) {
        QTimer::singleShot(0, this, [this, generation] { readSlice(generation); });
        return;
    }
    handOver();
}

void DocumentLoader::finish()
{
    if (!background_)
        return;
    background_->reader->advance(QDeadlineTimer(QDeadlineTimer::Forever));
    handOver();
}

// The whole document replaces the first part in the view, which stays where it was: the layout
// runs to the place shown (the first part lays out as the whole document's start does).
void DocumentLoader::handOver()
{
    QTextDocument* next = background_->take();
    background_.reset();
    QPointer<QTextDocument> old = view_->document();
    next->setDocumentMargin(old->documentMargin());
    next->setDefaultFont(old->defaultFont());
    next->setParent(view_);
    QScrollBar* bar = view_->verticalScrollBar();
    const int top = bar->value();
    view_->setDocument(next);
    if (old && old->parent() == view_)
        delete old;   // a document this loader gave before
    else if (old)
        old->clear();   // the view's own, kept by it
    view_->moveCursor(QTextCursor::Start);
    if (top > 0) {
        next->documentLayout()->hitTest(QPointF(0, top + view_->viewport()->height()), Qt::FuzzyHit);
        bar->setMaximum(std::max(bar->maximum(), top));
        bar->setValue(top);
    }
}

} // namespace ui
