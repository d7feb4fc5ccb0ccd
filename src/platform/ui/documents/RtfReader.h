// Reads word-processor documents in RTF into a QTextDocument for read-only display: the
// text with its paragraphs, bold, italic, underline, font sizes, alignment and indents, tabs
// and tab stops (a leader drawn as the tab's underline), tables as grids whose columns end at
// the cell edges (merged cells merged, a table inside a cell kept there), revisions (deleted
// text struck through; hidden text left out), footnotes and endnotes (the mark where it
// stands, the note's text after the body, the endnotes after the footnotes, numbered as in the
// source, section by section), list numbers (as written, or as the list table gives them),
// the bullets, arrows and check marks of symbol fonts as the characters they draw, and pictures
// in PNG and JPEG at their size (no wider than the view or their cell; a picture of another kind
// as a framed box saying that it is not shown). Font, colour and style tables, document
// information, headers and footers, and the destinations marked as optional that the reader
// does not know are skipped (one it knows, such as a field's result, is read as it is without
// the mark). Broken input (unbalanced braces, a file cut short, stray bytes) gives the text read
// so far; the reader never fails. The reader needs no widgets and serves any QTextDocument;
// DocumentLoader puts documents into a text view.
//
// Documents run to megabytes: reading takes time linear in the bytes, and nothing is laid out
// until the document is complete; then it is laid out lazily, the part on screen first.
#pragma once

#include "platform/ui/documents/DocumentLoader.h"

#include <QByteArray>

class QTextDocument;

namespace ui {

class RtfReader {
public:
    // True when the bytes start with "{\rtf" (after blanks or a byte-order mark).
    static bool looksLikeRtf(const QByteArray& bytes);
    // True when the bytes look like text (no NUL bytes in the first part).
    static bool looksLikeText(const QByteArray& bytes);

    // Replaces the document's content with the RTF text.
    static void read(const QByteArray& rtf, QTextDocument* document);

    // RTF through read(); other text as plain text (UTF-8 when valid, else Windows-1252).
    // Returns false, leaving the document empty, for bytes that are neither (a binary file).
    static bool readDocument(const QByteArray& bytes, QTextDocument* document);

    // Windows-1252 byte to Unicode (the code page of the program's documents).
    static QChar fromCp1252(unsigned char byte);
};

} // namespace ui
