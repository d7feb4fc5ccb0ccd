/*
 * Shows a file in a read-only text view through a DocumentLoader, and prints the whole document or
 * its selection through a printer that can be replaced. The printer lives in one static slot and
 * is created on first use; tests put their own there with setDocumentPrinter, and RecordingPrinter
 * keeps the texts and titles instead of printing. Text, setSelection and SelPrint call finish
 * first, so that they see the whole document and not only a large file's first part.
 */
#include "platform/ui/documents/RichTextBox.h"

#include "platform/ui/forms/CommonDialogs.h"
#include "platform/ui/documents/RtfPictures.h"
#include "platform/ui/documents/RtfReader.h"
#include "platform/db/Error.h"
#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace ui {
namespace {

class QtDocumentPrinter : public DocumentPrinter {
public:
    bool print(const QTextDocument& document, const QString& title) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(title);
        if (QPrinterInfo::availablePrinters().isEmpty()) {
            // No printer on this machine: the dialog offers the PDF file instead.
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The file is named after the title, so "a.rtf" gives "a.rtf.pdf"; an empty title
            // gives "document.pdf".
            printer.setOutputFileName(
                QDir(documentsFolder()).filePath((title.isEmpty() ? QStringLiteral("document") : title) + ".pdf"));
        }
        // A cancelled dialog returns false before anything is printed.
        if (!ShowPrinter(printer, QApplication::activeWindow()))
            return false;
        document.print(&printer);
        return printer.printerState() != QPrinter::Error;
    }
};

std::unique_ptr<DocumentPrinter>& printerSlot()
{
    // Null until documentPrinter builds the Qt printer, so setDocumentPrinter(nullptr) brings the
    // default back on the next call.
    static std::unique_ptr<DocumentPrinter> p;
    return p;
}

} // namespace

DocumentPrinter& documentPrinter()
{
    if (!printerSlot())
        printerSlot() = std::make_unique<QtDocumentPrinter>();
    return *printerSlot();
}

void setDocumentPrinter(std::unique_ptr<DocumentPrinter> printer) { printerSlot() = std::move(printer); }

bool RecordingPrinter::print(const QTextDocument& document, const QString& title)
{
    printedTexts.append(document.toPlainText());
    titles.append(title);
    return result;
}

RichTextBox::RichTextBox(const QString& objectName, QWidget* parent)
    : QTextEdit(parent), loader_(new DocumentLoader(this))
{
    setObjectName(objectName);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);   // no second layout when it would appear
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    document()->setDocumentMargin(12);   // the page does not touch the frame
}

void RichTextBox::LoadFile(const QString& path)
{
    QFile file(sys::localPath(path));
    // When the file cannot be opened, error 75 is raised and both the view and fileName_ keep
    // their old content.
    if (!file.open(QIODevice::ReadOnly))
        throw ado::Error(75, QStringLiteral("Path/File access error"), QStringLiteral("RichTextBox"));
    const QByteArray bytes = file.readAll();
    // The false that show returns for a binary file is not passed on: the view is left empty.
    loader_->show(bytes);
    fileName_ = path;
}

QString RichTextBox::Text() const
{
    loader_->finish();
    return toPlainText();
}

QString RichTextBox::SelText() const { return textCursor().selectedText(); }

void RichTextBox::setSelection(int start, int length)
{
    loader_->finish();
    QTextCursor c(document());
    c.setPosition(std::max(0, start));
    // The end stops before the final paragraph separator. With 20 characters (characterCount 21),
    // start 5 and length 1000 select from 5 to 20.
    c.setPosition(std::clamp(start + length, 0, document()->characterCount() - 1), QTextCursor::KeepAnchor);
    setTextCursor(c);
}

bool RichTextBox::SelPrint()
{
    loader_->finish();
    // This is the part after the last '/' or '\', so "C:\docs\a.rtf" gives "a.rtf".
    const QString title = fileName_.section(QRegularExpression(QStringLiteral("[\\\\/]")), -1);
    const QTextCursor c = textCursor();
    if (!c.hasSelection())
        return documentPrinter().print(*document(), title);
    // A selection prints from a document of its own, which takes the view's default font and,
    // through rtf::copyPictures, its pictures.
    QTextDocument selection;
    selection.setDefaultFont(document()->defaultFont());
    QTextCursor(&selection).insertFragment(c.selection());
    rtf::copyPictures(*document(), &selection);
    return documentPrinter().print(selection, title);
}

} // namespace ui
