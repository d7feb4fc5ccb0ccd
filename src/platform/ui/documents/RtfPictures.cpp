// Pictures (see RtfPictures.h): a \pict group's words and data, the image or the placeholder
// made of them, and the layout's part: pictures fitted to the width they stand in, and the
// placeholders drawn.
#include "platform/ui/documents/RtfPictures.h"

#include "platform/ui/documents/RtfState.h"
#include "platform/ui/documents/RtfTokenizer.h"
#include "platform/ui/forms/Readable.h"
#include "platform/ui/forms/Twips.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <utility>

namespace ui::rtf {

constexpr qreal kMaxShown = 2000;                      // pixels a side a picture is shown at, at most
constexpr qint64 kMaxDecoded = 25'000'000;             // pixels of an image that is decoded at all
constexpr qint64 kPixelBudget = 32'000'000;            // pixels of the images of one document
constexpr qsizetype kMaxData = 64 * 1024 * 1024;       // bytes of one picture's data
constexpr int kPlaceholderObject = QTextFormat::UserObject + 1;
constexpr qreal kPadding = 4;                          // pixels between a placeholder's frame and its words


static bool isMetafile(PictureKind kind)
{
    return kind == PictureKind::WindowsMetafile || kind == PictureKind::EnhancedMetafile || kind == PictureKind::Os2Metafile;
}

static QString notShown(const char* why)
{
    return QStringLiteral("Picture not shown (%1)").arg(QLatin1String(why));
}

static QString notShown(PictureKind kind)
{
    switch (kind) {
    case PictureKind::WindowsMetafile: return notShown("Windows metafile");
    case PictureKind::EnhancedMetafile: return notShown("enhanced metafile");
    case PictureKind::MacPicture: return notShown("Macintosh picture");
    case PictureKind::Os2Metafile: return notShown("OS/2 metafile");
    case PictureKind::Bitmap: return notShown("bitmap");
    case PictureKind::Svg: return notShown("SVG drawing");
    default: return notShown("kind not given");
    }
}

// A box of the picture's size that says why the picture is not shown.
static QTextCharFormat placeholder(QSizeF shown, const QString& caption)
{
    QTextCharFormat f;
    f.setObjectType(kPlaceholderObject);
    f.setProperty(QTextFormat::ImageWidth, shown.width());
    f.setProperty(QTextFormat::ImageHeight, shown.height());
    f.setToolTip(caption);
    return f;
}

void Pictures::open()
{
    kind_ = PictureKind::None;
    width_ = height_ = goalWidth_ = goalHeight_ = 0;
    scaleX_ = scaleY_ = 100;
    data_.clear();
    nibble_ = -1;
    tooLong_ = false;
}

void Pictures::word(const PictureWord& word, int value)
{
    const int size = std::clamp(value, 0, kMaxEdge);
    const int scale = value > 0 ? std::min(value, 1000) : 100;
    switch (word.what) {
    case PictureWord::Kind: kind_ = word.kind; break;
    case PictureWord::Width: width_ = size; break;
    case PictureWord::Height: height_ = size; break;
    case PictureWord::GoalWidth: goalWidth_ = size; break;
    case PictureWord::GoalHeight: goalHeight_ = size; break;
    case PictureWord::ScaleX: scaleX_ = scale; break;
    case PictureWord::ScaleY: scaleY_ = scale; break;
    }
}

void Pictures::hex(std::string_view text)
{
    if (tooLong_)
        return;
    for (const char c : text) {
        const int v = hexValue(c);
        if (v < 0)
            continue;
        if (nibble_ < 0) {
            nibble_ = v;
        } else {
            data_.append(char(nibble_ * 16 + v));
            nibble_ = -1;
        }
    }
    tooLong_ = data_.size() > kMaxData;
}

void Pictures::hex(QChar ch)
{
    if (ch.unicode() < 0x80) {
        const char c = char(ch.unicode());
        hex(std::string_view(&c, 1));
    }
}

void Pictures::binary(std::string_view bytes)
{
    if (tooLong_)
        return;
    data_.append(bytes.data(), qsizetype(bytes.size()));
    tooLong_ = data_.size() > kMaxData;
}

QTextCharFormat Pictures::close()
{
    QBuffer buffer;
    buffer.setData(std::exchange(data_, {}));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);   // of whatever kind the data is, whatever it is called
    const bool drawable = kind_ == PictureKind::Png || kind_ == PictureKind::Jpeg;
    const QSize header = drawable && !tooLong_ ? reader.size() : QSize();
    const QSizeF shown = shownSize(header);
    showPictures(document_);
    if (!drawable)
        return placeholder(shown, notShown(kind_));
    if (tooLong_)
        return placeholder(shown, notShown("too large"));
    return image(reader, header, shown);
}

// The size a picture is shown at, in pixels: the goal size the RTF gives, else the image's own,
// else its \picw and \pich (pixels, or for a metafile hundredths of a millimetre); scaled by
// its percentages, and no more than kMaxShown a side. Empty where nothing gives one.
QSizeF Pictures::shownSize(QSize header) const
{
    QSizeF twips;
    if (goalWidth_ > 0 && goalHeight_ > 0)
        twips = QSizeF(goalWidth_, goalHeight_);
    else if (header.isValid())
        twips = QSizeF(header) * kTwipsPerPixel;
    else if (width_ > 0 && height_ > 0)
        twips = QSizeF(width_, height_) * (isMetafile(kind_) ? 1440.0 / 2540 : kTwipsPerPixel);
    QSizeF shown(twips.width() * scaleX_ / 100 / kTwipsPerPixel, twips.height() * scaleY_ / 100 / kTwipsPerPixel);
    if (shown.width() > kMaxShown || shown.height() > kMaxShown)
        shown.scale(kMaxShown, kMaxShown, Qt::KeepAspectRatio);
    if (shown.isEmpty())
        return {};
    return shown.expandedTo(QSizeF(1, 1));
}

// The image, decoded at no more than the size it is shown at, after its header says it is not
// too large to decode; kept in the document under a name of its own.
QTextCharFormat Pictures::image(QImageReader& reader, QSize header, QSizeF shown)
{
    if (!header.isValid())
        return placeholder(shown, notShown("cannot be read"));
    if (qint64(header.width()) * header.height() > kMaxDecoded)
        return placeholder(shown, notShown("too large"));
    QSize size = header;
    const QSize room(int(std::ceil(shown.width())), int(std::ceil(shown.height())));
    if (size.width() > room.width() || size.height() > room.height())
        size = size.scaled(room, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    if (pixels_ + qint64(size.width()) * size.height() > kPixelBudget)
        return placeholder(shown, notShown("too many pictures in the document"));
    if (size != header)
        reader.setScaledSize(size);
    const QImage image = reader.read();
    if (image.isNull())
        return placeholder(shown, notShown("cannot be read"));
    pixels_ += qint64(image.width()) * image.height();
    const QString name = QStringLiteral("rtf-picture:%1").arg(++made_);
    document_->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat f;
    f.setName(name);
    f.setWidth(shown.width());
    f.setHeight(shown.height());
    return f;
}

namespace {

// The width the text at a position can take, in the layout's units: the page's, or in a table
// cell the cell's where its table gives its columns' widths; 0 where nothing bounds it. (Asked
// while the layout runs: nothing here may lay text out, as a text cursor would.)
qreal roomIn(QTextDocument* doc, QTextTable* table, int position, int depth)
{
    if (!table || depth > kMaxNesting) {
        const qreal page = doc->textWidth();
        return page > 0 ? page - 2 * doc->documentMargin() : 0;
    }
    const int at = table->firstPosition() - 1;   // where the table stands
    const qreal outer = roomIn(doc, qobject_cast<QTextTable*>(doc->frameAt(at)), at, depth + 1);
    const QTextTableFormat f = table->format();
    const qreal inside = 2 * (f.cellPadding() + f.border());
    const QList<QTextLength> widths = f.columnWidthConstraints();
    if (widths.size() != table->columns())
        return outer > 0 ? std::max<qreal>(1, outer - inside) : 0;
    const QTextTableCell cell = table->cellAt(position);
    qreal width = 0;
    for (int c = cell.column(); c < cell.column() + cell.columnSpan() && c < widths.size(); ++c) {
        if (widths[c].type() == QTextLength::FixedLength)
            width += widths[c].rawValue();
        else if (outer > 0)
            width += widths[c].type() == QTextLength::PercentageLength ? widths[c].rawValue() / 100 * outer : outer;
        else
            return 0;
    }
    return std::max<qreal>(1, width - inside);
}

qreal roomAt(QTextDocument* doc, int position)
{
    const qreal room = roomIn(doc, qobject_cast<QTextTable*>(doc->frameAt(position)), position, 0);
    if (room <= 0)
        return 0;
    const QTextBlockFormat b = doc->findBlock(position).blockFormat();
    return std::max<qreal>(1, room - b.leftMargin() - b.rightMargin() - std::max<qreal>(0, b.textIndent()));
}

// The words of a placeholder: no smaller than the program's text, on the device drawn on.
QFont captionFont(const QTextDocument* doc, QPaintDevice* device)
{
    QFont font = doc->defaultFont();
    font.setPointSizeF(readablePoints(font.pointSizeF()));
    return device ? QFont(font, device) : font;
}

// Draws a document's pictures no wider than the width they stand in (the view's, which a
// resized window changes, or their cell's), and the placeholders of those not shown, each
// large enough for its words.
class PictureLayout : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument* doc, int position, const QTextFormat& format) override
    {
        QPaintDevice* device = doc->documentLayout()->paintDevice();
        const qreal scale = device ? device->logicalDpiY() / 96.0 : 1.0;   // a printer's pixels are finer
        QSizeF size(format.doubleProperty(QTextFormat::ImageWidth) * scale, format.doubleProperty(QTextFormat::ImageHeight) * scale);
        const qreal room = roomAt(doc, position);
        if (room > 0 && size.width() > room)
            size *= room / size.width();
        if (format.objectType() != kPlaceholderObject)
            return size;
        const QFontMetricsF metrics(captionFont(doc, device));
        const QString caption = format.stringProperty(QTextFormat::TextToolTip);
        qreal widest = 0;
        for (const QString& word : caption.split(QLatin1Char(' ')))
            widest = std::max(widest, metrics.horizontalAdvance(word));
        qreal width = std::max(size.width(), widest + 2 * kPadding);
        if (room > 0)
            width = std::min(width, std::max(room, size.width()));
        const QRectF text = metrics.boundingRect(QRectF(0, 0, width - 2 * kPadding, 1e6), Qt::TextWordWrap, caption);
        return {width, std::max(size.height(), text.height() + 2 * kPadding)};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int, const QTextFormat& format) override
    {
        painter->save();
        if (format.objectType() == kPlaceholderObject) {
            painter->setPen(QPen(QColor(110, 110, 110), 1));
            painter->setBrush(QColor(244, 244, 244));
            painter->drawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
            painter->setFont(captionFont(doc, painter->device()));
            painter->setPen(QColor(60, 60, 60));
            painter->drawText(rect.adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap,
                              format.stringProperty(QTextFormat::TextToolTip));
        } else {
            const QImage image = doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(rect, image);
        }
        painter->restore();
    }
};

} // namespace

void showPictures(QTextDocument* document)
{
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    if (dynamic_cast<PictureLayout*>(layout->handlerForObject(QTextFormat::ImageObject)))
        return;
    auto* handler = new PictureLayout(layout);
    layout->registerHandler(QTextFormat::ImageObject, handler);
    layout->registerHandler(kPlaceholderObject, handler);
}

void copyPictures(const QTextDocument& from, QTextDocument* to)
{
    bool any = false;
    for (QTextBlock b = to->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            any = any || f.objectType() == kPlaceholderObject;
            if (!f.isImageFormat())
                continue;
            any = true;
            const QUrl name(f.toImageFormat().name());
            to->addResource(QTextDocument::ImageResource, name, from.resource(QTextDocument::ImageResource, name));
        }
    }
    if (any)
        showPictures(to);
}

} // namespace ui::rtf

#include "RtfPictures.moc"
