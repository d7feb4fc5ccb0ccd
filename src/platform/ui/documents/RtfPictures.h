// Pictures: what a \pict group says (the kind of its data, its sizes, the data as hex digits or
// raw \bin bytes), and what shows it. A PNG or JPEG picture is decoded into an image of the
// document, at no more than the size it is shown at, and shown at the size the RTF gives it; a
// picture of another kind (a metafile, say), or one that cannot be read, is shown as a framed
// box of its size saying that a picture is not shown. The layout draws a picture no wider than
// the width it stands in (the view's, or its table cell's), so that it follows the window.
//
// No picture can make the reader decode much: the image's header is read first, an image of
// more than some 25 million pixels is refused, one larger than it is shown is decoded scaled
// down to that size, the size a picture is shown at is held to 2,000 pixels a side (so that a
// picture's bytes take no more of the layout than text's do), and the pictures of a document
// together to a budget of pixels; a picture beyond these is shown as the box.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QSizeF>
#include <QString>
#include <QTextCharFormat>
#include <cstdint>
#include <string_view>

class QImageReader;
class QTextDocument;

namespace ui::rtf {

// The kinds of picture data RTF names.
enum class PictureKind : std::uint8_t {
    None, Png, Jpeg, WindowsMetafile, EnhancedMetafile, MacPicture, Os2Metafile, Bitmap, Svg
};

// Kw::PictWord: what a word of a \pict group gives.
struct PictureWord {
    enum What : std::uint8_t { Kind, Width, Height, GoalWidth, GoalHeight, ScaleX, ScaleY };
    What what = Kind;
    PictureKind kind = PictureKind::None;   // Kind: the kind of the data
};

// The pictures of a document: the one being read, and those made.
class Pictures {
public:
    // `document`: where the pictures' images are kept (the document the body is read into).
    explicit Pictures(QTextDocument* document) : document_(document) {}

    void open();
    void word(const PictureWord& word, int value);
    // Data as hex digits (anything else among them is passed over), or as raw bytes.
    void hex(std::string_view text);
    void hex(QChar ch);
    void binary(std::string_view bytes);
    // The picture read: the format of the character that shows it.
    QTextCharFormat close();

private:
    QSizeF shownSize(QSize header) const;
    QTextCharFormat image(QImageReader& reader, QSize header, QSizeF shown);

    QTextDocument* document_;
    PictureKind kind_ = PictureKind::None;
    int width_ = 0, height_ = 0, goalWidth_ = 0, goalHeight_ = 0, scaleX_ = 100, scaleY_ = 100;
    QByteArray data_;
    int nibble_ = -1;            // the first digit of a byte whose second is still to come
    bool tooLong_ = false;       // more data than any picture is read from
    int made_ = 0;               // images made, to name them
    qint64 pixels_ = 0;          // pixels of the images made
};

// The layout of the document shows its pictures fitted to the width they stand in, and the
// boxes of those not shown. The reader does this for each document a picture is read into.
void showPictures(QTextDocument* document);
// A document made of part of another (a selection to print) gets the images of its pictures from
// that one, and shows them.
void copyPictures(const QTextDocument& from, QTextDocument* to);

} // namespace ui::rtf
