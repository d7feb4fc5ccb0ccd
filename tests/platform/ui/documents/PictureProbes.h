// What the document tests make of pictures for documents, and read of the pictures a document
// shows.
#pragma once

#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

// An image's bytes in a format Qt writes ("PNG", "JPEG").
inline QByteArray bytesOf(const QImage& image, const char* format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Bytes of an image of one colour.
inline QByteArray imageBytes(int width, int height, const char* format = "PNG", QColor colour = QColor(20, 40, 160))
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    return bytesOf(image, format);
}

// Picture data as writers put it in RTF: hex digits in lines of 128.
inline QByteArray hexLines(const QByteArray& bytes)
{
    QByteArray out;
    const QByteArray hex = bytes.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128)
        out += hex.mid(i, 128) + "\r\n";
    return out;
}

// The pictures of a document in reading order (the body's and its cells', then the notes'):
// "WxH" for a picture shown at that size in pixels, "not shown WxH: caption" for a placeholder.
// A picture's own image must be in the document.
inline QStringList picturesOf(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            for (QChar c : it.fragment().text()) {
                if (c != QChar::ObjectReplacementCharacter)
                    continue;
                const QString size = QString("%1x%2").arg(qRound(f.doubleProperty(QTextFormat::ImageWidth)))
                                         .arg(qRound(f.doubleProperty(QTextFormat::ImageHeight)));
                if (f.isImageFormat()) {
                    const QImage image = doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).value<QImage>();
                    out << (image.isNull() ? "no image " : "") + size;
                } else {
                    out << "not shown " + size + ": " + f.toolTip();
                }
            }
        }
    }
    return out;
}
