// The document view bound to a remote-data binding on a small law database made here, the
// temporary copy a click opens, large documents shown while the window answers, and the glyphs
// of Malayalam and the rupee sign. (The document and help windows' tests drive the opening
// through the desktop, the printing and the rich-text box.)
#include "../../db/DbFixture.h"
#include "PictureProbes.h"
#include "platform/ui/documents/OleView.h"
#include "platform/ui/documents/RemoteData.h"
#include "platform/ui/documents/RichTextBox.h"
#include "platform/ui/documents/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QGlyphRun>
#include <QImage>
#include <QRandomGenerator>
#include <QRawFont>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

using namespace ui;
using uitest::errorNumber;

namespace {

const QByteArray kActDoc = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\b Section 6\\b0\\par Levy of tax.\\par}";
const QByteArray kRulesDoc = "{\\rtf1\\ansi\\pard Rule 10 \\endash  Returns.\\par}";
const QByteArray kWordDoc("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0binary", 16);

// The document window's pair, the binding and the view bound to its "fname", over a law
// database like the program's first one.
struct DocumentBinding : ::testing::Test {
    QTemporaryDir dir;
    QWidget window;
    RemoteData* data = new RemoteData("MSRDC1", &window);
    OleView* view = new OleView("OLE1", &window);

    void SetUp() override
    {
        dbtest::rawExec(dir.filePath("0909214SD01.mdb"),
                        "CREATE TABLE Kerala (name TEXT COLLATE NOCASE, type TEXT COLLATE NOCASE, fname BLOB);"
                        "INSERT INTO Kerala VALUES ('s6', 'act', X'" + kActDoc.toHex() + "'), ('r10', 'rule', X'" +
                            kRulesDoc.toHex() + "'), ('old', 'form', X'" + kWordDoc.toHex() + "'), ('nodoc', 'act', NULL);");
        // As the program builds it: the folder, a backslash, the file name.
        data->setConnect("Driver={Microsoft Access Driver (*.mdb)};Dbq=" + dir.path() + "\\0909214SD01.mdb;Uid=admin;Pwd=x;");
        select("name='s6'");
        view->setDataSource(data);
        view->setDataField("fname");
    }
    void select(const QString& where)
    {
        data->setSQL("select fname from Kerala where " + where);
        data->Refresh();
    }
};

TEST_F(DocumentBinding, ShowsTheFirstRowsDocumentFollowsRebindingAndShowsNothingWithoutOne)
{
    EXPECT_TRUE(data->hasRow());
    EXPECT_EQ(view->toPlainText(), "Section 6\nLevy of tax.");
    EXPECT_TRUE(view->isReadOnly());
    // Binding again while shown: the view follows the new row without new wiring.
    select("name='r10'");
    EXPECT_EQ(view->toPlainText(), QString::fromUtf8("Rule 10 \u2013 Returns."));
    EXPECT_EQ(view->data(), kRulesDoc);
    select("type='act' order by name desc");   // several rows: the first one
    EXPECT_EQ(view->data(), kActDoc);

    // No row, a Null document or a failure: nothing shown.
    select("name='nodoc'");
    EXPECT_TRUE(data->hasRow());
    EXPECT_TRUE(data->value("FNAME").isNull());
    EXPECT_FALSE(view->hasDocument());
    EXPECT_TRUE(view->toPlainText().isEmpty());
    select("name='none'");
    EXPECT_FALSE(data->hasRow());
    EXPECT_FALSE(view->hasDocument());
    select("name='s6'");
    data->setSQL("select fname from NoSuchTable");   // failures raise and leave no current row
    EXPECT_NE(errorNumber([&] { data->Refresh(); }), 0);
    EXPECT_FALSE(data->hasRow());
    EXPECT_FALSE(view->hasDocument());
    data->setConnect("Driver={Microsoft Access Driver (*.mdb)};Dbq=" + dir.path() + "\\missing.mdb");
    data->setSQL("select fname from Kerala");
    EXPECT_NE(errorNumber([&] { data->Refresh(); }), 0);
    EXPECT_FALSE(QFile::exists(dir.filePath("missing.mdb")));   // never created by opening
}

TEST_F(DocumentBinding, TemporaryCopyKeepsTheBytesAndAFittingSuffix)
{
    const QString rtfCopy = view->writeTemporaryCopy();
    EXPECT_TRUE(rtfCopy.endsWith(".rtf"));
    QFile f(rtfCopy);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kActDoc);
    // A second copy never overwrites the first (it may still be open elsewhere).
    EXPECT_NE(view->writeTemporaryCopy(), rtfCopy);
    select("name='old'");
    EXPECT_TRUE(view->writeTemporaryCopy().endsWith(".doc"));
    EXPECT_FALSE(view->toPlainText().isEmpty());   // shown as a hint, opened in full elsewhere
    select("name='nodoc'");
    EXPECT_NE(errorNumber([&] { view->writeTemporaryCopy(); }), 0);
}

} // namespace

namespace {

// Some 4 MB of bold, italic and coloured runs, and a closing line.
QByteArray largeDocument()
{
    QByteArray rtf = "{\\rtf1\\ansi{\\colortbl ;\\red0\\green0\\blue160;}\\pard ";
    for (int n = 0; rtf.size() < 4 * 1024 * 1024; ++n) {
        rtf += (n % 3 == 0) ? "\\b section\\b0  " : (n % 3 == 1) ? "{\\i read with} " : "{\\cf1 rule 10} ";
        if (n % 2000 == 1999)
            rtf += "\\par\r\n";
    }
    return rtf + "\\par The end.\\par}";
}

} // namespace

// A document of megabytes: its start on screen at once, all of it moments later, and the
// window answers throughout (a timer's ticks never wait long); the view keeps its place.
TEST(DocumentLoading, ALargeDocumentShowsItsStartAtOnceAndAllOfItWhileTheWindowAnswers)
{
    const QByteArray rtf = largeDocument();
    QTextDocument whole;
    QElapsedTimer clock;
    clock.start();
    RtfReader::read(rtf, &whole);
    const qint64 readMs = clock.elapsed();

    OleView view("OLE1");
    view.resize(800, 600);
    view.show();
    QCoreApplication::processEvents();
    qint64 longestWait = 0;
    QTimer ticker;
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [&] { longestWait = std::max(longestWait, clock.restart()); });
    ticker.start();
    clock.restart();
    view.setData(rtf);
    EXPECT_TRUE(view.toPlainText().startsWith("section read with rule 10 section"));
    view.verticalScrollBar()->setValue(200);   // read on in what is there
    const int top = view.cursorForPosition(QPoint(4, 4)).position();

    EXPECT_TRUE(QTest::qWaitFor([&] { return view.toPlainText().endsWith("The end."); }, 60000));
    QTest::qWait(50);   // a tick after the last of it
    ticker.stop();
    EXPECT_EQ(view.toPlainText(), whole.toPlainText());
    EXPECT_EQ(view.verticalScrollBar()->value(), 200);
    EXPECT_EQ(view.cursorForPosition(QPoint(4, 4)).position(), top);
    EXPECT_LT(longestWait, readMs / 3) << "the window waited " << longestWait << " ms; reading takes " << readMs << " ms";
}

// A large document with a picture where its first part would end: the first part stops before
// the picture rather than show it cut short (a box saying it cannot be read), and the whole
// document shows it, as it shows those before it.
TEST(DocumentLoading, APictureAtTheEndOfTheFirstPartIsShownWhole)
{
    const auto pictureOf = [](const QByteArray& bytes) {
        return "{\\pict\\pngblip\\picwgoal1500\\pichgoal1500\r\n" + hexLines(bytes) + "}";
    };
    QImage noise(160, 160, QImage::Format_RGB32);   // random pixels: some 150 KB of hex digits
    QRandomGenerator random(36);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.generate());

    QByteArray rtf = "{\\rtf1\\ansi\\pard Seal " + pictureOf(imageBytes(20, 20)) + "\\par\r\n";
    while (rtf.size() < DocumentLoader::kFirstPart - 4096)
        rtf += "\\pard Every dealer shall pay tax on the taxable turnover.\\par\r\n";
    rtf += "\\pard Seal of the officer " + pictureOf(bytesOf(noise)) + "\\par\r\n";
    while (rtf.size() < DocumentLoader::kReadAtOnce + 4096)
        rtf += "\\pard Every dealer shall pay tax on the taxable turnover.\\par\r\n";
    rtf += "\\pard The end.\\par}";

    OleView view("OLE1");
    view.resize(800, 600);
    view.show();
    view.setData(rtf);
    ASSERT_TRUE(view.isLoading());
    EXPECT_EQ(picturesOf(*view.document()), QStringList({"100x100"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view.isLoading(); }, 60000));
    EXPECT_EQ(picturesOf(*view.document()), QStringList({"100x100", "100x100"}));
    EXPECT_TRUE(view.toPlainText().endsWith("The end."));
}

// A help document in a file of its own, loaded into a rich-text box that prints through a
// printer of the test's.
template <class Printer>
struct HelpDocument {
    HelpDocument(const QByteArray& bytes)
    {
        QFile file(dir.filePath("HELP VAT.rtf"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        auto owned = std::make_unique<Printer>();
        printer = owned.get();
        setDocumentPrinter(std::move(owned));
        box.LoadFile(file.fileName());
    }
    ~HelpDocument() { setDocumentPrinter(nullptr); }

    QTemporaryDir dir;
    RichTextBox box{"RichTextBox1"};
    Printer* printer = nullptr;
};

// Printing a help document prints all of it, however little of it has been read when asked.
TEST(DocumentLoading, PrintingALargeDocumentPrintsAllOfIt)
{
    HelpDocument<RecordingPrinter> help(largeDocument());
    EXPECT_TRUE(help.box.SelPrint());
    ASSERT_EQ(help.printer->printedTexts.size(), 1);
    EXPECT_TRUE(help.printer->printedTexts[0].endsWith("The end."));
    EXPECT_TRUE(help.box.Text().endsWith("The end."));
}

// Printing a selection of a help document prints its pictures: the images, and the boxes of
// those not shown, as the window shows them.
TEST(DocumentLoading, PrintingASelectionPrintsItsPictures)
{
    struct PicturePrinter : DocumentPrinter {
        bool print(const QTextDocument& document, const QString&) override
        {
            pictures = picturesOf(document);
            const_cast<QTextDocument&>(document).setTextWidth(600);   // as a page would
            document.documentLayout()->documentSize();
            for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
                if (b.text() == QString(QChar::ObjectReplacementCharacter))
                    widths << b.layout()->lineAt(0).naturalTextWidth();
            return true;
        }
        QStringList pictures;
        QList<qreal> widths;
    };
    HelpDocument<PicturePrinter> help("{\\rtf1 Before\\par{\\pict\\pngblip\\picwgoal900\\pichgoal900 " + hexLines(imageBytes(30, 30))
                                      + "}\\par{\\pict\\wmetafile8\\picwgoal1800\\pichgoal900 0100}\\par After\\par}");
    help.box.setSelection(3, 8);   // from within "Before" to within "After"
    EXPECT_TRUE(help.box.SelPrint());
    EXPECT_EQ(help.printer->pictures, QStringList({"60x60", "not shown 120x60: Picture not shown (Windows metafile)"}));
    EXPECT_EQ(help.printer->widths, QList<qreal>({60, 120}));
}

// What a view shows is drawn with real glyphs, never the empty box of a font that lacks them:
// every character shown is one that a font the layout found for its line has. Returns the
// characters shown.
QString expectRealGlyphs(OleView& view)
{
    view.document()->documentLayout()->documentSize();   // laid out to its end
    QString shown;
    for (QTextBlock b = view.document()->begin(); b.isValid(); b = b.next()) {
        QTextLayout* layout = b.layout();
        QList<QRawFont> fonts;
        for (int i = 0; i < layout->lineCount(); ++i) {
            for (const QGlyphRun& run : layout->lineAt(i).glyphRuns()) {
                for (quint32 glyph : run.glyphIndexes())
                    EXPECT_NE(glyph, 0u) << "a missing glyph in: " << b.text().toStdString();
                fonts.append(run.rawFont());
            }
        }
        // Characters no installed font has are drawn as boxes by a stand-in that maps no
        // character; every character shown must be one that a font of its line really has.
        // (Asked of the font itself, not of an OpenType table: a Type 1 font has none.)
        for (QChar c : b.text()) {
            if (c.isSpace() || c.category() == QChar::Other_Format)
                continue;
            const bool drawn = std::any_of(fonts.cbegin(), fonts.cend(),
                                           [c](const QRawFont& f) { return f.supportsCharacter(c); });
            EXPECT_TRUE(drawn) << "a box for U+" << std::hex << int(c.unicode()) << " in: " << b.text().toStdString();
        }
        shown += b.text();
    }
    return shown;
}

QByteArray lawDocument(const char* path)
{
    QFile file(QStringLiteral(LUMORA_TEST_DATA_DIR "/law-documents/") + path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// Malayalam and the rupee sign are drawn with real glyphs.
TEST(DocumentView, MalayalamAndTheRupeeSignGetRealGlyphs)
{
    OleView view("OLE1");
    view.resize(800, 600);
    view.show();
    view.setData(lawDocument("libreoffice/levy-act.rtf"));
    const QString shown = expectRealGlyphs(view);
    EXPECT_GT(std::count_if(shown.cbegin(), shown.cend(), [](QChar c) { return c.unicode() >= 0x0D00 && c.unicode() <= 0x0D7F; }), 40);
    EXPECT_GE(shown.count(QChar(0x20B9)), 3);
}

// The signs that the reader reads the Symbol and Wingdings fonts' places as are drawn with
// real glyphs (a place it does not read is left in its font), and so are the bullets, arrows
// and check marks of two real writers' lists.
TEST(DocumentView, SymbolAndWingdingsSignsGetRealGlyphs)
{
    QByteArray places;
    for (int c = 0x21; c <= 0xFF; ++c)
        places += "\\'" + QByteArray::number(c, 16);
    QTextDocument read;
    RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset2 Wingdings;}}"
                    "\\f0{\\f1 " + places + "}\\par{\\f2 " + places + "}\\par}",
                    &read);
    QByteArray signs = "{\\rtf1\\uc0 ";
    for (QTextBlock b = read.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().hasProperty(QTextFormat::FontFamilies))
                for (QChar c : it.fragment().text())
                    signs += "\\u" + QByteArray::number(c.unicode()) + ' ';
        }
        signs += "\\par ";
    }
    OleView view("OLE1");
    view.resize(800, 600);
    view.show();
    view.setData(signs + "}");
    const QString shown = expectRealGlyphs(view);
    for (const char16_t sign : {u'\u2022', u'\u2713', u'\u27a2', u'\u03b1', u'\u2260'})
        EXPECT_TRUE(shown.contains(QChar(sign))) << int(sign);

    for (const char* path : {"libreoffice/exemption-notification.rtf", "abiword/exemption-notification.rtf"}) {
        SCOPED_TRACE(path);
        view.setData(lawDocument(path));
        EXPECT_TRUE(expectRealGlyphs(view).contains(QChar(0x2713)));
    }
}
