// The RTF reader on law-shaped documents and on broken input (the text read so far, never a failure).
#include "PictureProbes.h"
#include "platform/ui/documents/OleView.h"
#include "platform/ui/documents/RtfReader.h"
#include "platform/ui/forms/Readable.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

using ui::RtfReader;

namespace {

const QByteArray kLawDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
    "{\\stylesheet{ Normal;}{\\s1 heading 1;}}\r\n"
    "{\\info{\\title Secret Title}{\\author Someone}}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs32 KERALA VALUE ADDED TAX ACT, 2003\\b0\\par\r\n"
    "\\pard\\fs24 Section 6 \\endash  Levy of tax on sale or purchase of goods.\\par\r\n"
    "\\i Rate\\i0  of \\ul 12.5\\ulnone  per cent\\tab (Schedule III)\\par\r\n"
    "Caf\\'e9 \\u8377?100 \\'93quoted\\'94\\par\r\n"
    "{\\pict\\wmetafile8\\picw100\\pich100 0102030405ff}\r\n"
    "{\\field{\\*\\fldinst HYPERLINK \"x.doc\"}{\\fldrslt See Rule 10}}\\par\r\n"
    "\\trowd\\cellx2000\\cellx5000\\pard\\intbl Item\\cell Rate\\cell\\row\r\n"
    "\\trowd\\cellx2000\\cellx5000\\pard\\intbl Rice\\cell 4\\cell\\row\r\n"
    "\\pard Last line\\par\r\n}";

QStringList lines(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out << b.text();
    while (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

QString read(const QByteArray& rtf)
{
    QTextDocument doc;
    RtfReader::read(rtf, &doc);
    return lines(doc).join('\n');
}

// The character format of the first fragment whose text contains `text`.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text))
                return it.fragment().charFormat();
    ADD_FAILURE() << "no fragment with " << text.toStdString();
    return {};
}

QList<QTextTable*> tablesOf(const QTextDocument& doc)
{
    QList<QTextTable*> out;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            out << t;
    return out;
}

QString cellText(QTextTable* t, int row, int col)
{
    QTextCursor c = t->cellAt(row, col).firstCursorPosition();
    c.setPosition(t->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText().replace(QChar::ParagraphSeparator, '\n');
}

// A table's cells, row by row (a merged cell's text in each place it covers).
using Rows = QList<QStringList>;
Rows rowsOf(QTextTable* t)
{
    Rows out;
    for (int r = 0; r < t->rows(); ++r) {
        out.append(QStringList());
        for (int c = 0; c < t->columns(); ++c)
            out.last() << cellText(t, r, c);
    }
    return out;
}

// The table nested in a cell of `t`, there being one.
QTextTable* innerTable(QTextTable* t)
{
    const QList<QTextFrame*> frames = t->childFrames();
    EXPECT_EQ(frames.size(), 1);
    return frames.size() == 1 ? qobject_cast<QTextTable*>(frames.first()) : nullptr;
}

} // namespace

TEST(RtfReader, LawDocumentTextFormatsAndTable)
{
    QTextDocument doc;
    RtfReader::read(kLawDocument, &doc);
    const QStringList expected = {
        "KERALA VALUE ADDED TAX ACT, 2003",
        QString::fromUtf8("Section 6 \u2013 Levy of tax on sale or purchase of goods."),
        "Rate of 12.5 per cent\t(Schedule III)",
        QString::fromUtf8("Caf\u00e9 \u20b9100 \u201cquoted\u201d"),
        QString(QChar::ObjectReplacementCharacter) + "See Rule 10",   // a metafile: not shown, and says so
        "Item", "Rate",                 // the table's cells, row by row
        "Rice", "4",
        "Last line",
    };
    EXPECT_EQ(lines(doc), expected);
    const QString all = doc.toPlainText();
    for (const char* hidden : {"Arial", "Times", "Secret", "Someone", "Msftedit", "heading", "0102", "HYPERLINK", "red255"})
        EXPECT_FALSE(all.contains(hidden)) << hidden;

    const QTextCharFormat title = formatOf(doc, "KERALA");
    EXPECT_EQ(title.fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(title.fontPointSize(), 16.0);
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // \pard ends the centring, \b0 the bold.
    EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_NE(formatOf(doc, "Section 6").fontWeight(), QFont::Bold);
    EXPECT_DOUBLE_EQ(formatOf(doc, "Section 6").fontPointSize(), 12.0);
    EXPECT_TRUE(formatOf(doc, "Rate").fontItalic() && !formatOf(doc, " of ").fontItalic());
    EXPECT_TRUE(formatOf(doc, "12.5").fontUnderline() && !formatOf(doc, " per cent").fontUnderline());

    // The two rows make one table whose columns end at the cell edges (2000, 5000 twips).
    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1);
    const auto widths = tables.first()->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[0].rawValue(), 2000 / 15.0, 0.01);
    EXPECT_NEAR(widths[1].rawValue(), 3000 / 15.0, 0.01);
}

TEST(RtfReader, TablesFollowTheirRows)
{
    QTextDocument doc;
    // Two rows of two cells, a paragraph, then a row of three cells: two tables.
    RtfReader::read("{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell {\\b b}\\par c\\cell\\row"
                    "\\intbl d\\cell e\\cell\\row\\pard between\\par"
                    "\\trowd\\cellx900\\intbl\\qc x\\cell y\\cell z\\cell\\row\\pard after}",
                    &doc);
    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0]->rows(), 2);
    EXPECT_EQ(cellText(tables[0], 0, 1), QString("b") + QChar(QChar::LineSeparator) + "c");
    EXPECT_EQ(cellText(tables[0], 1, 0), "d");
    EXPECT_EQ(tables[1]->rows(), 1);
    EXPECT_EQ(tables[1]->columns(), 3);
    EXPECT_EQ(cellText(tables[1], 0, 2), "z");
    EXPECT_EQ(tables[1]->cellAt(0, 0).firstCursorPosition().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Edges that do not match the cells: no fixed widths.
    EXPECT_TRUE(tables[1]->format().columnWidthConstraints().isEmpty());
    EXPECT_EQ(formatOf(doc, "b").fontWeight(), QFont::Bold);
    EXPECT_TRUE(doc.toPlainText().contains("between"));
    EXPECT_TRUE(doc.toPlainText().endsWith("after"));

    // A row cut short still shows what it had.
    RtfReader::read("{\\rtf1 \\trowd\\cellx1000\\intbl one\\cell tw", &doc);
    ASSERT_EQ(tablesOf(doc).size(), 1);
    EXPECT_EQ(cellText(tablesOf(doc).first(), 0, 1), "tw");

    // A table in a group that is not shown (a header's) leaves the row definition of the body's alone.
    RtfReader::read("{\\rtf1 \\trowd\\cellx2000{\\header \\trowd\\cellx100\\intbl h\\cell\\row\\clmrg}\\cellx5000"
                    "{\\footer \\clvmrg}\\pard\\intbl Item\\cell Rate\\cell\\row"
                    "\\trowd\\cellx2000\\cellx5000{\\*\\unknown \\trowd\\cellx700}\\pard\\intbl Rice\\cell 4\\cell\\row}",
                    &doc);
    ASSERT_EQ(tablesOf(doc).size(), 1);
    EXPECT_EQ(rowsOf(tablesOf(doc).first()), (Rows{{"Item", "Rate"}, {"Rice", "4"}}));
    const auto widths = tablesOf(doc).first()->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[1].rawValue(), 3000 / 15.0, 0.01);
}

// A document view has no pages: a page break in a cell is a line break there, between rows
// nothing, elsewhere a paragraph break; the words beside it stay apart and the table whole.
TEST(RtfReader, APageBreakInACellIsALineBreakThere)
{
    const QChar ls(QChar::LineSeparator);
    QTextDocument doc;
    RtfReader::read("{\\rtf1 \\trowd\\cellx2000\\cellx4000\\pard\\intbl Rates\\cell c\\page d\\cell\\row\\page"
                    "\\trowd\\cellx2000\\cellx4000\\pard\\intbl Rice\\cell 4\\sect 5\\cell\\row"
                    "\\pard Between\\par\\trowd\\cellx4000\\pard\\intbl Table\\par\\pard\\intbl\\itap2 x\\page y\\nestcell"
                    "{\\*\\nesttableprops\\trowd\\cellx3000\\nestrow}{\\nonesttables\\par}\\pard\\intbl\\cell\\row"
                    "\\pard Before\\page After\\par}",
                    &doc);
    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(rowsOf(tables[0]), (Rows{{"Rates", QString("c") + ls + "d"}, {"Rice", QString("4") + ls + "5"}}));
    QTextTable* inner = innerTable(tables[1]);
    ASSERT_TRUE(inner);
    EXPECT_EQ(cellText(inner, 0, 0), QString("x") + ls + "y");
    EXPECT_TRUE(doc.toPlainText().endsWith("Before\nAfter"));
}

// A table inside a cell stays a table there, at any depth, between the cell's own lines.
TEST(RtfReader, ATableInACellStaysATableThere)
{
    QTextDocument doc;
    // A row definition is skipped text, yet the character standing for a \\uN in it is passed
    // over as in shown text: the edge after it counts.
    const QByteArray nestRow = "{\\*\\nesttableprops\\trowd\\cellx1500\\u8364 ?\\cellx2500\\nestrow}{\\nonesttables\\par}";
    RtfReader::read("{\\rtf1 \\trowd\\cellx3000\\cellx6000\\pard\\intbl Awardees:\\par"
                    "\\pard\\intbl\\itap2 Ravi Kumar of Kottayam\\nestcell 1,000\\nestcell" + nestRow +
                    "\\pard\\intbl\\itap2 Sita\\par\\pard\\intbl\\itap3 deep\\nestcell{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}"
                    "\\pard\\intbl\\itap2\\nestcell 20,000\\nestcell" + nestRow +
                    "\\pard\\intbl\\itap1 Total\\cell Amounts\\cell\\trowd\\cellx3000\\cellx6000\\row\\pard After\\par}",
                    &doc);
    ASSERT_EQ(tablesOf(doc).size(), 1);
    QTextTable* outer = tablesOf(doc).first();
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(cellText(outer, 0, 1), "Amounts");
    QTextTable* inner = innerTable(outer);
    ASSERT_TRUE(inner);
    EXPECT_EQ(outer->cellAt(inner->firstPosition()).column(), 0);
    ASSERT_EQ(inner->rows(), 2);
    ASSERT_EQ(inner->columns(), 2);
    EXPECT_EQ(cellText(inner, 0, 0), "Ravi Kumar of Kottayam");
    EXPECT_EQ(cellText(inner, 1, 1), "20,000");
    const auto widths = inner->format().columnWidthConstraints();   // shares of the cell, as the edges give
    ASSERT_EQ(widths.size(), 2);
    EXPECT_NEAR(widths[0].rawValue(), 60.0, 0.01);
    QTextTable* deep = innerTable(inner);
    ASSERT_TRUE(deep);
    EXPECT_EQ(inner->cellAt(deep->firstPosition()).row(), 1);
    EXPECT_EQ(cellText(deep, 0, 0), "deep");
    // The outer cell's lines stand before and after the table in it.
    EXPECT_EQ(doc.findBlock(inner->firstPosition() - 1).text(), "Awardees:");
    EXPECT_EQ(doc.findBlock(inner->lastPosition() + 1).text(), "Total");
    EXPECT_TRUE(doc.toPlainText().endsWith("After"));

    // Four deep, the deepest kept, is four tables; a fifth inside is lines of the fourth's cell.
    const auto nestedRow = [](int depth, const QByteArray& cells, const QByteArray& edges) {
        return "\\pard\\intbl\\itap" + QByteArray::number(depth) + " " + cells + "{\\*\\nesttableprops\\trowd" + edges
               + "\\nestrow}{\\nonesttables\\par}";
    };
    RtfReader::read("{\\rtf1 \\trowd\\cellx8000" + nestedRow(5, "x\\nestcell y\\nestcell", "\\cellx300\\cellx600")
                        + nestedRow(4, "Rice\\nestcell 4\\nestcell", "\\cellx1000\\cellx2000")
                        + nestedRow(3, "\\nestcell", "\\cellx3000") + nestedRow(2, "\\nestcell", "\\cellx5000")
                        + "\\pard\\intbl\\itap1\\cell\\row}",
                    &doc);
    QTextFrame* level = doc.rootFrame();
    for (int depth = 1; depth <= 4; ++depth) {
        ASSERT_EQ(level->childFrames().size(), 1) << depth;
        level = level->childFrames().first();
        ASSERT_TRUE(qobject_cast<QTextTable*>(level)) << depth;
    }
    auto* fourth = qobject_cast<QTextTable*>(level);
    EXPECT_TRUE(fourth->childFrames().isEmpty());
    EXPECT_EQ(rowsOf(fourth), (Rows{{QString("x\ty\t") + QChar(QChar::LineSeparator) + "Rice", "4"}}));
}

// Merged cells span their columns and rows; a row of fewer, wider cells stays in its table,
// its cells spanning the columns whose edges they cover.
TEST(RtfReader, MergedCellsAndWiderCellsSpanTheColumnsTheyCover)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1 \\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\clmrg\\cellx6000\\pard\\intbl Schedule\\cell\\cell\\cell\\row"
                    "\\trowd\\clvmgf\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl Cereals\\cell Rice\\cell 4\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl\\cell Wheat\\cell 5\\cell\\row"
                    "\\trowd\\clvmrg\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl and millets\\cell Maize\\cell 6\\cell\\row"
                    "\\trowd\\cellx6000\\pard\\intbl Note across the table\\cell\\row"
                    "\\trowd\\cellx2010\\cellx6000\\pard\\intbl Pulses\\cell 2\\cell\\row\\pard After}",
                    &doc);
    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_EQ(tables.size(), 1);
    QTextTable* t = tables.first();
    ASSERT_EQ(t->rows(), 6);
    ASSERT_EQ(t->columns(), 3);
    EXPECT_EQ(t->cellAt(0, 0).columnSpan(), 3);
    EXPECT_EQ(cellText(t, 0, 0), "Schedule");
    // Merged down over three rows: each row's cell goes into the first row's.
    EXPECT_EQ(t->cellAt(1, 0).rowSpan(), 3);
    EXPECT_EQ(cellText(t, 3, 0), QString("Cereals") + QChar(QChar::LineSeparator) + "and millets");
    EXPECT_EQ(cellText(t, 2, 1), "Wheat");
    EXPECT_EQ(cellText(t, 3, 1), "Maize");
    EXPECT_EQ(t->cellAt(4, 0).columnSpan(), 3);
    EXPECT_EQ(cellText(t, 5, 0), "Pulses");
    EXPECT_EQ(t->cellAt(5, 1).columnSpan(), 2);
    const auto widths = t->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    for (const QTextLength& w : widths)
        EXPECT_NEAR(w.rawValue(), 2000 / 15.0, 0.01);
}

TEST(RtfReader, FontAndColourTablesAndGroupsGiveFamiliesColoursAndScopes)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0\\fswiss{\\*\\panose 020b0604}{\\upr{Ari;}{\\*\\ud{Arial;}}}}"
                    "{\\f1\\froman Times New Roman;}{\\f2 Caf\\'e9 Sans;}}"
                    "{\\colortbl;\\red38\\green112\\blue166;\\red0\\green0\\blue0;}"
                    "\\pard default {\\f0\\cf1 heading} {\\f2 accented}\\cf9  unknown colour\\f7  unknown font\\par}",
                    &doc);
    EXPECT_EQ(doc.toPlainText(), "default heading accented unknown colour unknown font");
    EXPECT_EQ(formatOf(doc, "default").fontFamilies().toStringList(), QStringList{"Times New Roman"});
    const QTextCharFormat heading = formatOf(doc, "heading");
    EXPECT_EQ(heading.fontFamilies().toStringList(), QStringList{"Arial"});
    EXPECT_EQ(heading.foreground().color(), QColor(38, 112, 166));
    EXPECT_EQ(formatOf(doc, "accented").fontFamilies().toStringList(), QStringList{QString::fromUtf8("Caf\u00e9 Sans")});
    EXPECT_FALSE(formatOf(doc, "unknown colour").hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(formatOf(doc, "default").hasProperty(QTextFormat::ForegroundBrush));
    // A font's name in Unicode, each character followed by the two bytes that stand for it.
    RtfReader::read("{\\rtf1{\\fonttbl{\\f1\\fnil\\fcharset134\\uc2 \\u23435\\'cb\\'ce\\u20307\\'cc\\'e5;}}\\f1 text}", &doc);
    EXPECT_EQ(formatOf(doc, "text").fontFamilies().toStringList(), QStringList{QString::fromUtf8("\u5b8b\u4f53")});

    // Groups scope the formatting; \plain resets it.
    RtfReader::read("{\\rtf1 {\\b bold {\\i both}} after \\b x\\plain  y}", &doc);
    EXPECT_EQ(doc.toPlainText(), "bold both after x y");
    EXPECT_EQ(formatOf(doc, "both").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatOf(doc, "both").fontItalic());
    EXPECT_NE(formatOf(doc, "after").fontWeight(), QFont::Bold);
    EXPECT_EQ(formatOf(doc, "x").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(doc, " y").fontWeight(), QFont::Bold);
}

// Revisions as a marked-up text shows them: the deleted struck through, the inserted as text;
// hidden text, paragraph marks, paragraphs and rows are left out.
TEST(RtfReader, DeletedRevisionsAreStruckThroughAndHiddenTextLeftOut)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1 The rate is {\\deleted\\revauthdel1 four}{\\revised\\revauth1 five} per cent{\\v  hidden note}.\\par "
                    "Joined{\\v\\par} on.{\\v\\par Note}\\par{\\v Not for publication.}\\par"
                    "{\\deleted\\revauthdel1 Old clause.\\par}New clause.\\par\\trowd\\cellx2000\\pard\\intbl Kept\\par{\\v Note}\\par"
                    "\\cell\\row{\\v\\intbl Hidden\\cell\\row}\\intbl Struck\\cell{\\deleted\\row}"
                    "\\pard End}",
                    &doc);
    EXPECT_EQ(lines(doc), QStringList({"The rate is fourfive per cent.", "Joined on.", QString::fromUtf8("Old clause.\u00b6"),
                                       "New clause.", "Kept", "Struck", "End"}));
    EXPECT_TRUE(formatOf(doc, "four").fontStrikeOut());
    EXPECT_FALSE(formatOf(doc, "five").fontStrikeOut());
    EXPECT_TRUE(formatOf(doc, QString::fromUtf8("\u00b6")).fontStrikeOut());
    EXPECT_FALSE(formatOf(doc, "New").fontStrikeOut());
    ASSERT_EQ(tablesOf(doc).size(), 1);
    EXPECT_EQ(tablesOf(doc).first()->rows(), 2);
    EXPECT_TRUE(formatOf(doc, "Struck").fontStrikeOut());
    EXPECT_FALSE(formatOf(doc, "Kept").fontStrikeOut());
}

// Tab stops keep their places and kinds (from the start of the paragraph's first line, the
// hanging indent a stop of its own); a leader is the tab's underline in its style.
TEST(RtfReader, TabStopsKeepTheirPlacesKindsAndLeaders)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    RtfReader::read("{\\rtf1 \\pard\\tqr\\tldot\\tx9000 1. Facts\\tab 2\\par"
                    "\\pard\\tx1440\\tqc\\tx4320\\tqdec\\tlhyph\\tx7200 a\\tab b\\tab c\\tab 12.50\\par"
                    "\\pard\\li1440\\fi-720\\tx2880 (a)\\tab Goods\\tab x\\par"
                    "\\pard\\li1440\\fi-720\\tldot\\tx2880 (b)\\tab Rates\\tab 4\\par"
                    "\\pard\\tqr\\tldot\\tx4500\\tx6000 a\\tab b\\tab c\\par}",
                    &doc);
    doc.setTextWidth(800);
    doc.documentLayout()->documentSize();
    const QTextBlock contents = doc.begin(), kinds = contents.next(), hanging = kinds.next();
    const QTextBlock hangingLeader = hanging.next(), notCarried = hangingLeader.next();
    const auto stops = [](const QTextBlock& b) {
        QList<std::pair<qreal, QTextOption::TabType>> out;
        for (const QTextOption::Tab& t : b.blockFormat().tabPositions())
            out.append({t.position, t.type == QTextOption::DelimiterTab && t.delimiter == QChar::Null ? QTextOption::LeftTab : t.type});
        return out;
    };
    using Stops = QList<std::pair<qreal, QTextOption::TabType>>;
    ASSERT_EQ(stops(kinds), (Stops{{96, QTextOption::LeftTab}, {288, QTextOption::CenterTab}, {480, QTextOption::DelimiterTab}}));
    EXPECT_EQ(kinds.blockFormat().tabPositions().last().delimiter, QLatin1Char('.'));
    // A stop's kind and leader are its own, not the next stop's.
    EXPECT_EQ(stops(notCarried), (Stops{{300, QTextOption::RightTab}, {400, QTextOption::LeftTab}}));
    // Laid out: the page number ends at the right stop; the clause's text starts at the indent,
    // the next at its stop.
    const auto xAfter = [](const QTextBlock& b, const QString& text) {
        const int at = int(b.text().indexOf(text) + text.size());
        return b.layout()->lineForTextPosition(at).cursorToX(at);
    };
    EXPECT_NEAR(xAfter(contents, "2"), 600, 1);
    EXPECT_NEAR(xAfter(hanging, "(a)\t"), 96, 1);
    EXPECT_NEAR(xAfter(hanging, "Goods\t"), 192, 1);
    // Leaders: dots, hyphens; none where the stop has none; the hanging indent's stop has none.
    EXPECT_EQ(formatOf(doc, "\t").underlineStyle(), QTextCharFormat::DotLine);
    const auto leaders = [](const QTextBlock& b) {
        QList<QTextCharFormat::UnderlineStyle> out;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            out += QList<QTextCharFormat::UnderlineStyle>(it.fragment().text().count('\t'), it.fragment().charFormat().underlineStyle());
        return out;
    };
    EXPECT_EQ(leaders(kinds), QList({QTextCharFormat::NoUnderline, QTextCharFormat::NoUnderline, QTextCharFormat::DashUnderline}));
    EXPECT_EQ(leaders(hangingLeader), QList({QTextCharFormat::NoUnderline, QTextCharFormat::DotLine}));
    EXPECT_EQ(leaders(notCarried), QList({QTextCharFormat::DotLine, QTextCharFormat::NoUnderline}));

    // A paragraph of thousands of tabs gets left stops: for each tab that reaches a right stop,
    // Qt walks the rest of the paragraph, seconds for a paragraph of 64 KB.
    RtfReader::read("{\\rtf1 \\pard\\tqr\\tx9000 " + QByteArray(60000, '\t') + "x\\par}", &doc);
    ASSERT_EQ(doc.begin().blockFormat().tabPositions().size(), 1);
    EXPECT_EQ(doc.begin().blockFormat().tabPositions().first().type, QTextOption::DelimiterTab);   // a left stop (see the reader)
}

// A column of rates under a decimal stop, laid out: a number's decimal point stands at its stop,
// a number without one ends there, in each line of a paragraph or cell of several (a rate
// misplaced reads as another). The writers' rate schedule has stops of several rates a line.
TEST(RtfReader, NumbersUnderDecimalStopsStandOnTheirPoints)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    const auto column = [](const QByteArray& line) {
        return "\\tqdec\\tx2835 Rice\\tab 4" + line + "Sugar\\tab 14.5" + line + "\\tab 5.5" + line + "Wheat\\tab 12";
    };
    RtfReader::read("{\\rtf1 \\pard\\sb240\\sa240" + column("\\line ") + "\\par"
                    "\\pard\\tqr\\tx2835 Salt\\tab 4\\line Salt and spices\\tab 14.5\\par"
                    "\\trowd\\cellx4000\\pard\\intbl" + column("\\par ") + "\\cell\\row\\pard After\\par}",
                    &doc);
    doc.setTextWidth(800);
    doc.documentLayout()->documentSize();
    // Where the character after `before` stands in its line, the first such at or after `from`.
    const auto x = [&](const QString& before, int from = 0) {
        const QTextCursor c = doc.find(before, from);
        EXPECT_FALSE(c.isNull()) << before.toStdString();
        const int at = c.selectionEnd() - c.block().position();
        return c.block().layout()->lineForTextPosition(at).cursorToX(at);
    };
    const qreal first = 2835 / 15.0;
    EXPECT_NEAR(x("Salt\t4"), first, 1);   // a right stop, the same
    EXPECT_NEAR(x("spices\t14.5"), first, 1);
    const int lines = doc.find("Rice").selectionStart(), cellLines = doc.find("Rice", lines + 1).selectionStart();
    for (const int from : {lines, cellLines}) {
        SCOPED_TRACE(from);
        for (const char* number : {"Rice\t4", "Sugar\t14", "\t5", "Wheat\t12"})
            EXPECT_NEAR(x(number, from), first, 1) << number;
    }
    // The numbers stay as written, the paragraph's spacing before its first line and after its last.
    const QString text = doc.toPlainText();
    EXPECT_EQ(text.count("Rice\t4\nSugar\t14.5\n\t5.5\nWheat\t12\n"), 2) << text.toStdString();
    EXPECT_DOUBLE_EQ(doc.find("Rice").block().blockFormat().topMargin(), 16);
    EXPECT_DOUBLE_EQ(doc.find("Rice").block().blockFormat().bottomMargin() + doc.find("Sugar").block().blockFormat().bottomMargin()
                         + doc.find("Sugar").block().blockFormat().topMargin() + doc.find("Wheat").block().blockFormat().topMargin(),
                     0);
    EXPECT_DOUBLE_EQ(doc.find("Wheat").block().blockFormat().bottomMargin(), 16);
}

// Escapes, skipped destinations and broken input: the text read, and never a failure.
TEST(RtfReader, EscapesSkippedDestinationsAndMalformedInput)
{
    const QChar ls(QChar::LineSeparator);
    const std::pair<QByteArray, QString> cases[] = {
        // \uc1 skips one fallback character, \uc2 two (a \'hh counts as one), \uc0 none.
        {"{\\rtf1 a\\u8364?b}", QString::fromUtf8("a\u20acb")},
        {"{\\rtf1\\uc2 a\\u8364\\'80\\'80b}", QString::fromUtf8("a\u20acb")},
        {"{\\rtf1\\uc0 a\\u8364 b}", QString::fromUtf8("a\u20acb")},
        {"{\\rtf1 \\u-1000?}", QString(QChar(0xFC18))},   // the upper half of the 16-bit range
        {"{\\rtf1\\uc3 {x\\u8364}yz}", QString::fromUtf8("x\u20acyz")},   // a group end stops the skipping
        // Windows-1252 bytes, not Latin-1, for 0x80..0x9f.
        {"{\\rtf1 \\'80\\'85\\'96\\'e0}", QString::fromUtf8("\u20ac\u2026\u2013\u00e0")},
        {"{\\rtf1 a\\\\b\\{c\\}d\\~e}", QString::fromUtf8("a\\b{c}d\u00a0e")},
        {"{\\rtf1 A{\\*\\unknowndest secret {nested} text}B}", "AB"},
        {"{\\rtf1 A{\\*\\objdata\\bin3 }}{}B}", "AB"},   // raw bytes after \bin may hold braces
        // Optional destinations the reader knows are read as without the mark; the others,
        // and the known ones it skips anyway (a field's instruction), are skipped.
        {"{\\rtf1 See {\\field{\\*\\fldinst {HYPERLINK \"x.doc\"}}{\\*\\fldrslt{\\b link text}}} here.}", "See link text here."},
        {"{\\rtf1 A{\\*\\bkmkstart s10}{\\*\\pn\\pnlvlbody{\\pntxtb x}}B{\\*\\b bold?}C}", "ABC"},
        {"{\\rtf1 {\\header Page 1}{\\footer Footer}Body}", "Body"},
        // \upr: the Unicode part, not the fallback; none where the group around is not shown
        {"{\\rtf1 {\\upr{Rs.}{\\*\\ud{\\u8377\\'3f}}} 100}", QString::fromUtf8("\u20b9 100")},
        {"{\\rtf1 {\\header {\\upr{a}{\\*\\ud{b}}}}Body}", "Body"},
        {"{\\rtf1 \\line-less\\line next}", ls + QString("-less") + ls + "next"},
        // Extra closing braces, unclosed groups.
        {"{\\rtf1 Hello}}} world{{{", "Hello world"},
        {"{\\rtf1 {\\b unclosed", "unclosed"},
        // A backslash, a \' or a control word at the very end.
        {"{\\rtf1 end\\", "end"},
        {"{\\rtf1 end\\'", "end"},
        {"{\\rtf1 end\\par", "end"},
        // Absurd numbers are clamped.
        {"{\\rtf1\\fs99999999999999999999 big\\u99999999999999? x\\bin99999999999}", "big x"},
    };
    for (const auto& [rtf, text] : cases)
        EXPECT_EQ(read(rtf), text) << rtf.constData();
    EXPECT_TRUE(read("{\\rtf1 end\\'4").startsWith("end"));
    // Very deep nesting.
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "x" + QByteArray(100000, '}') + "}";
    EXPECT_EQ(read(deep), "x");
}

// Bullets, arrows and check marks of the Symbol and Wingdings fonts, given as the font's bytes
// or as the private-use characters that stand for them, are the Unicode characters they draw,
// written without the symbol font's name (a font that has them draws them).
TEST(RtfReader, SymbolAndWingdingsCharactersAreTheCharactersTheyDraw)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}{\\f3\\froman\\fcharset2 Symbol;}{\\f4\\fnil\\fcharset2 Wingdings;}"
                    "{\\f5\\fnil Wingdings;}}\\f0"
                    "{\\f3 \\'b7}\\tab Rice\\par"
                    "\\u61623?\\tab Wheat\\par"                       // U+F0B7 in a text font: Symbol's
                    "{\\f4\\'fc\\'fe\\'fb\\'a7\\'6c\\'76}\\tab checks\\par"
                    "{\\f5\\'d8\\'e8\\'f0\\'9f} arrows\\par"
                    "{\\f3 a\\'b3b\\'b1\\'b4\\'ae} and {\\f4\\u61692\\'3f}\\par"
                    "{\\rtlch\\af4 \\ltrch\\u61692\\'3f} as another writer names the font\\par}",
                    &doc);
    EXPECT_EQ(lines(doc), QStringList({QString::fromUtf8("\u2022\tRice"), QString::fromUtf8("\u2022\tWheat"),
                                       QString::fromUtf8("\u2713\u2611\u2717\u25aa\u25cf\u2756\tchecks"),
                                       QString::fromUtf8("\u27a2\u2794\u21e8\u2022 arrows"),
                                       QString::fromUtf8("\u03b1\u2265\u03b2\u00b1\u00d7\u2192 and \u2713"),
                                       QString::fromUtf8("\u2713 as another writer names the font")}));
    for (const char* mark : {"\u2022", "\u2713", "\u27a2", "\u03b1"})
        EXPECT_EQ(formatOf(doc, QString::fromUtf8(mark)).fontFamilies().toStringList(), QStringList()) << mark;
    EXPECT_EQ(formatOf(doc, "Rice").fontFamilies().toStringList(), QStringList{"Times New Roman"});
}

// List numbers as the list table gives them, where no \listtext gives them: each level's
// numbering and text, its first number, numbers restarting below a higher level and where an
// override restarts them; a \listtext with a number stays what is shown, and one of blanks
// where the table gives none.
TEST(RtfReader, ListParagraphsAreNumberedAsTheListTableSays)
{
    const QByteArray tables =
        "{\\fonttbl{\\f0 Times New Roman;}{\\f1\\fcharset2 Symbol;}}"
        "{\\*\\listtable"
        "{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}"
        "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\leveltemplateid7\\'03(\\'01);}{\\levelnumbers\\'02;}}"
        "{\\listlevel\\levelnfc2\\levelnfcn2\\levelstartat1{\\leveltext\\'03(\\'02);}{\\levelnumbers\\'02;}}{\\listname ;}\\listid10}"
        "{\\list\\listsimple{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}\\f1\\fi-360}\\listid20}"
        "{\\list{\\listlevel\\levelnfc1\\levelstartat4\\levelfollow1{\\leveltext\\'02\\'00.;}}"
        "{\\listlevel\\levelnfc3\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}}\\listid30}"
        "{\\list{\\listlevel\\levelnfc255{\\leveltext\\'01\\'00;}}\\listid40}}"
        "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}{\\listoverride\\listid20\\ls2}"
        "{\\listoverride\\listid30\\levelnfc0{\\leveltext\\'02\\'00.;}\\ls3}"
        "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat5}\\ls4}"
        "{\\listoverride\\listid40\\ls5}}";
    QTextDocument doc;
    RtfReader::read("{\\rtf1" + tables +
                        "\\pard\\ls1\\ilvl0 Goods\\par\\pard\\ls1\\ilvl1 rice,\\par\\pard\\ls1\\ilvl2 raw\\par"
                        "\\pard\\ls1\\ilvl2 boiled\\par\\pard\\ls1\\ilvl1 {\\b wheat}\\par\\pard\\ls1 Services\\par"
                        "\\pard\\ilvl1\\ls1 transport\\par\\pard\\ls2 invoice\\par\\pard\\ls3 Part\\par\\pard\\ls3\\ilvl1 sub\\par"
                        "\\pard\\ls4 restarted\\par{\\listtext\\pard\\plain 9.\\tab}\\pard\\ls1 kept\\par"
                        "{\\listtext\\pard  \\tab}\\pard\\ls1 blank\\par\\pard\\ls1\\par"
                        "\\trowd\\cellx3000\\pard\\intbl\\ls2 in a cell\\cell\\row"
                        "{\\listtext\\pard\\plain \\tab}\\pard\\ls5 Heading\\par\\pard\\ls99 no such list\\par\\pard plain\\par}",
                    &doc);
    EXPECT_EQ(lines(doc), QStringList({"1.\tGoods", "(a)\trice,", "(i)\traw", "(ii)\tboiled", "(b)\twheat", "2.\tServices",
                                       "(a)\ttransport", QString::fromUtf8("\u2022\tinvoice"), "IV. Part", "IV.A.\tsub",
                                       "5.\trestarted", "9.\tkept", "7.\tblank", "8.\t",
                                       QString::fromUtf8("\u2022\tin a cell"), "\tHeading", "no such list", "plain"}));
    EXPECT_NE(formatOf(doc, "(b)").fontWeight(), QFont::Bold);   // the paragraph's first text is bold, not its number
    ASSERT_EQ(tablesOf(doc).size(), 1);
    EXPECT_EQ(cellText(tablesOf(doc).first(), 0, 0), QString::fromUtf8("\u2022\tin a cell"));

    // A number hanging further left than its paragraph's indent, as one writer leaves list
    // paragraphs, stays in view: the paragraph takes the indent it hangs from.
    doc.setDocumentMargin(0);
    RtfReader::read("{\\rtf1" + tables + "\\pard\\fi-425\\ls1 Hanging\\par}", &doc);
    doc.setTextWidth(600);
    doc.documentLayout()->documentSize();
    ASSERT_EQ(doc.begin().text(), "1.\tHanging");
    EXPECT_NEAR(doc.begin().layout()->lineAt(0).x(), 0, 0.5);   // the number's line starts in view
    EXPECT_NEAR(doc.begin().layout()->lineAt(0).cursorToX(3), 425 / 15.0, 1);

    // A note read in a list paragraph is no list paragraph (its mark comes before its \\pard),
    // and leaves the paragraph's number alone.
    RtfReader::read("{\\rtf1" + tables + "\\pard\\ls1 Item{\\super\\chftn}{\\footnote\\chftn\\pard\\plain  Note.} more\\par"
                    "\\pard\\ls1 Next\\par}", &doc);
    EXPECT_EQ(lines(doc), QStringList({"1.\tItem1 more", "2.\tNext", "", "1 Note."}));
}

TEST(RtfReader, DocumentKindsAreToldApart)
{
    EXPECT_TRUE(RtfReader::looksLikeRtf("\xEF\xBB\xBF \r\n{\\rtf1 x}"));
    EXPECT_FALSE(RtfReader::looksLikeRtf("plain {\\rtf1 x}"));
    EXPECT_FALSE(RtfReader::looksLikeRtf(""));
    // RTF, UTF-8 text, other text read as Windows-1252; a binary file (say, an old
    // word-processor file) is not drawn.
    const std::pair<QByteArray, QString> shown[] = {
        {"{\\rtf1 \\b Rich}", "Rich"},
        {QString::fromUtf8("plain \u20b9 text\nline 2").toUtf8(), QString::fromUtf8("plain \u20b9 text\nline 2")},
        {"caf\xe9 \x93q\x94", QString::fromUtf8("caf\u00e9 \u201cq\u201d")},
    };
    QTextDocument doc;
    for (const auto& [bytes, text] : shown) {
        EXPECT_TRUE(RtfReader::readDocument(bytes, &doc));
        EXPECT_EQ(doc.toPlainText(), text);
    }
    EXPECT_FALSE(RtfReader::readDocument(QByteArray("\xD0\xCF\x11\xE0\0\0\0\0binary", 14), &doc));
    EXPECT_TRUE(doc.isEmpty());
}

// A law paragraph with 12,500 formatting changes, in a document view that is on screen and lays
// it out. Reading used to lay the paragraph out again after every run: over 20 seconds.
TEST(RtfReader, AParagraphOfManyFormattingRunsLoadsInOnePass)
{
    constexpr int kToggles = 12500;
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0 ";
    QString expected;
    for (int k = 0; k < kToggles; ++k) {
        rtf += k % 2 ? "\\b0 s" + QByteArray::number(k) + " " : "\\b s" + QByteArray::number(k) + " ";
        expected += "s" + QString::number(k) + " ";
    }
    rtf += "\\par}";

    ui::OleView view("OLE1");
    view.resize(800, 600);
    view.show();
    QElapsedTimer clock;
    clock.start();
    view.setData(rtf);
    view.document()->documentLayout()->documentSize();   // laid out to its end
    EXPECT_LT(clock.elapsed(), 5000) << "a paragraph of many runs must load in one pass";

    QTextDocument& doc = *view.document();
    EXPECT_EQ(doc.blockCount(), 1);
    EXPECT_EQ(doc.toPlainText(), expected);
    // Every word keeps its own weight: even words bold, odd ones not.
    int runs = 0;
    for (auto it = doc.begin().begin(); !it.atEnd(); ++it, ++runs) {
        const QTextFragment f = it.fragment();
        const int word = f.text().mid(1).section(' ', 0, 0).toInt();
        ASSERT_EQ(f.charFormat().fontWeight() == QFont::Bold, word % 2 == 0) << f.text().left(20).toStdString();
        ASSERT_EQ(f.charFormat().fontFamilies().toStringList(), QStringList{"Arial"});
    }
    EXPECT_EQ(runs, kToggles);
    // The view shows the document from its start.
    EXPECT_EQ(view.textCursor().position(), 0);
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

// A schedule of thousands of rows stays a grid: parts of a few hundred cells (Qt lays a table
// out whole), one on the next without a seam, sharing the columns the cell edges give.
TEST(RtfReader, ALongScheduleStaysAGridOfSeamlessParts)
{
    QByteArray rtf = "{\\rtf1\\ansi\\pard Schedule\\par"
                     "\\trowd\\cellx1500\\cellx4500\\pard\\intbl Item\\cell Rate\\cell\\row\\pard Goods:\\par";
    const int kRows = 3000;
    for (int r = 0; r < kRows; ++r) {
        // rows 165 and 166, across the first parts' seam, share their first cell; 332 to 334,
        // from the last row of the second part, theirs
        const bool first = r == 165 || r == 332, merged = r == 166 || r == 333 || r == 334;
        const QByteArray merge = first ? "\\clvmgf" : merged ? "\\clvmrg" : "";
        rtf += "\\trowd" + merge + "\\cellx1500\\cellx4500\\cellx6000\\pard\\intbl "
               + (merged ? QByteArray() : QByteArray::number(r)) + "\\cell {\\b Rice} and\\par wheat\\cell 4\\cell\\row\r\n";
    }
    rtf += "\\pard After\\par}";
    QTextDocument doc;
    QElapsedTimer clock;
    clock.start();
    RtfReader::read(rtf, &doc);
    EXPECT_LT(clock.elapsed(), 5000);

    const QList<QTextTable*> tables = tablesOf(doc);
    ASSERT_GE(tables.size(), 2);
    EXPECT_EQ(cellText(tables.first(), 0, 1), "Rate");   // the small table before it, apart
    const QList<QTextTable*> parts = tables.mid(1);
    int row = 0;
    for (QTextTable* part : parts) {
        ASSERT_EQ(part->columns(), 3);
        EXPECT_LE(part->rows(), 168);   // 500 cells, and the rows a merge reaches past them
        const auto widths = part->format().columnWidthConstraints();
        ASSERT_EQ(widths.size(), 3);
        EXPECT_NEAR(widths[1].rawValue(), 3000 / 15.0, 0.01);
        for (int r = 0; r < part->rows(); ++r, ++row) {
            ASSERT_EQ(cellText(part, r, 0), QString::number(row == 166 ? 165 : row == 333 || row == 334 ? 332 : row));
            if (row == 165 || row == 332) {
                EXPECT_EQ(part->cellAt(r, 0).rowSpan(), row == 165 ? 2 : 3);
            }
            ASSERT_EQ(cellText(part, r, 1), QString("Rice and") + QChar(QChar::LineSeparator) + "wheat");
            ASSERT_EQ(cellText(part, r, 2), "4");
        }
    }
    EXPECT_EQ(row, kRows);
    EXPECT_EQ(doc.findBlock(parts.first()->firstPosition() - 1).text(), "Goods:");
    EXPECT_EQ(doc.findBlock(parts.last()->lastPosition() + 1).text(), "After");
    EXPECT_EQ(formatOf(doc, "Rice").fontWeight(), QFont::Bold);
    EXPECT_NE(formatOf(doc, " and").fontWeight(), QFont::Bold);

    // Drawn, the line where two parts meet is the line between two rows of one part: one grid
    // to the eye, the parts as wide as one another.
    doc.setTextWidth(683);
    QAbstractTextDocumentLayout* layout = doc.documentLayout();
    const qreal x = layout->frameBoundingRect(parts.first()).left() + 50;   // blank inside the first column
    const auto lineNear = [&](qreal y) {   // the rows of drawn pixels within 12 px of y
        QImage image(8, 24, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.translate(-x, -(y - 12));
        doc.drawContents(&painter, QRectF(x, y - 12, 8, 24));
        painter.end();
        int rows = 0;
        for (int i = 0; i < image.height(); ++i)
            rows += qGray(image.pixel(4, i)) < 220;
        return rows;
    };
    const qreal betweenRows = layout->blockBoundingRect(parts.first()->cellAt(10, 0).firstCursorPosition().block()).top();
    const int rowLine = lineNear(betweenRows - 4);
    EXPECT_GE(rowLine, 1);
    for (int k = 1; k < parts.size(); ++k) {
        ASSERT_EQ(lineNear(layout->frameBoundingRect(parts[k]).top()), rowLine) << k;
        ASSERT_EQ(layout->frameBoundingRect(parts[k]).width(), layout->frameBoundingRect(parts[0]).width()) << k;
    }
}

// Footnotes and endnotes: the mark stays where it stands, the note follows the body under a
// rule (the endnotes after the footnotes), numbered as the source numbers it.
TEST(RtfReader, NotesKeepTheirMarksAndFollowTheBodyNumberedAsInTheSource)
{
    const struct {
        QByteArray rtf;
        QString body;
        QStringList notes;
    } cases[] = {
        // as one word processor writes them: a styled mark, the note's own mark inside it
        {"{\\rtf1 under section 5{\\cs15\\super \\chftn}{\\footnote \\pard\\plain {\\cs15\\super \\chftn} Substituted by "
         "Act 10 of 2008.} and 6{\\super\\chftn}{\\*\\footnote {\\super\\chftn} Omitted.}.\\par}",
         "under section 51 and 62.", {"1 Substituted by Act 10 of 2008.", "2 Omitted."}},
        // numbered as the document says: lower-case roman from 3
        {"{\\rtf1\\ftnnrlc\\ftnstart3 a{\\super\\chftn}{\\footnote\\chftn x} b{\\super\\chftn}{\\footnote\\chftn y}\\par}",
         "aiii biv", {"iiix", "ivy"}},
        // an endnote among the endnotes (a, b...), then a footnote among the footnotes, before it
        {"{\\rtf1\\aftnnalc a{\\super\\chftn}{\\footnote\\ftnalt\\chftn  end} b{\\super\\chftn}{\\footnote\\chftn  foot}\\par}",
         "aa b1", {"1 foot", "a end"}},
        // a mark of the writer's own takes no number
        {"{\\rtf1 a*{\\footnote * starred} b{\\super\\chftn}{\\footnote\\chftn  numbered}\\par}", "a* b1",
         {"* starred", "1 numbered"}},
        // a note of two paragraphs
        {"{\\rtf1 a{\\super\\chftn}{\\footnote\\chftn  one\\par two}\\par}", "a1", {"1 one", "two"}},
        // numbering restarted at each section, in the section's own style
        {"{\\rtf1\\ansi\\ftnrestart\\sectd\\sftnrestart A{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} one}}\\par\\sect"
         "\\sectd\\sftnrestart\\sftnnrlc B{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} two}}\\par\\sect"
         "\\sectd\\sftnrestart C{\\super\\chftn{\\footnote\\pard\\plain{\\super\\chftn} three}}\\par}",
         "A1\n\nBi\n\nC1", {"Notes from part 1", "1 one", "Notes from part 2", "i two", "Notes from part 3", "1 three"}},
        // endnotes restarted at each section by the document, footnotes numbered per page run on
        {"{\\rtf1\\aftnrestart\\aftnnauc\\ftnrstpg a{\\super\\chftn}{\\footnote\\ftnalt\\chftn  x}b{\\super\\chftn}"
         "{\\footnote\\chftn  y}\\sect c{\\super\\chftn}{\\footnote\\ftnalt\\chftn  z}d{\\super\\chftn}{\\footnote\\chftn  w}\\par}",
         "aAb1\ncAd2", {"1 y", "2 w", "Notes from part 1", "A x", "Notes from part 2", "A z"}},
        // what a note writes before it says it is an endnote stays a paragraph among the footnotes
        {"{\\rtf1 a{\\super\\chftn}{\\footnote\\chftn  one} b{\\super\\chftn}{\\footnote Said first\\ftnalt\\chftn  end}"
         " c{\\super\\chftn}{\\footnote\\chftn  two}\\par}",
         "a1 b1 c2", {"1 one", "Said first", "2 two", "1 end"}},
        // numbered on through the parts: no line naming a part
        {"{\\rtf1 \\pard\\b PART I\\b0\\par a{\\super\\chftn}{\\footnote\\chftn  one}\\par\\sect"
         "\\pard\\b PART II\\b0\\par b{\\super\\chftn}{\\footnote\\chftn  two}\\par}",
         "PART I\na1\n\nPART II\nb2", {"1 one", "2 two"}},
        // a note in a header is not shown; no notes, no rule
        {"{\\rtf1 {\\header h{\\footnote hidden}}body\\par}", "body", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.constData());
        QTextDocument doc;
        RtfReader::read(c.rtf, &doc);
        QStringList body, notes;
        bool afterRule = false;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
                afterRule = true;
            else
                (afterRule ? notes : body) << b.text();
        }
        EXPECT_EQ(body.join('\n'), c.body);
        EXPECT_EQ(notes, c.notes);
    }

    // The marks are superscript where the source makes them so, the text around them is not.
    QTextDocument doc;
    RtfReader::read(cases[0].rtf, &doc);
    EXPECT_EQ(formatOf(doc, "1").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(doc, " and 6").verticalAlignment(), QTextCharFormat::AlignNormal);
    EXPECT_EQ(formatOf(doc, " Substituted").verticalAlignment(), QTextCharFormat::AlignNormal);

    // Notes written in a table cell: the cell keeps its text and marks, the notes follow the
    // body; one whose paragraphs are marked as in its cell keeps the table nested there.
    RtfReader::read("{\\rtf1 \\trowd\\cellx3000\\cellx6000\\pard\\intbl Rubber{\\super\\chftn}{\\footnote\\pard\\plain"
                    "\\chftn  Entry 10 amended.}\\cell 5{\\super\\chftn}{\\footnote\\pard\\plain\\intbl"
                    "\\chftn  Rates:\\par\\pard\\intbl\\itap2 Sheet\\nestcell 5\\nestcell"
                    "{\\*\\nesttableprops\\trowd\\cellx1500\\cellx2500\\nestrow}{\\nonesttables\\par}"
                    "\\pard\\intbl\\itap1 As amended.}\\cell\\row\\pard After\\par}",
                    &doc);
    ASSERT_EQ(tablesOf(doc).size(), 2);
    EXPECT_EQ(rowsOf(tablesOf(doc).first()), (Rows{{"Rubber1", "52"}}));
    QTextTable* rates = innerTable(tablesOf(doc).last());
    ASSERT_TRUE(rates);
    EXPECT_EQ(rowsOf(rates), (Rows{{"Sheet", "5"}}));
    EXPECT_TRUE(doc.toPlainText().endsWith("After\n\n1 Entry 10 amended.\n2 Rates:\nSheet\n5\nAs amended.\n"))
        << doc.toPlainText().toStdString();
}

// What reaches the layout stays within what a law text uses: Qt's layout of a document taller
// than its fixed-point limit (some 8.4 million pixels) never comes back, and thirty paragraphs
// at RTF's largest size get there (the layout fuzz target's corpus holds such documents).
TEST(RtfReader, SizesSpacingIndentsAndColumnsAreHeldToWhatALawTextUses)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1 \\pard\\fs3276 huge\\fs1  tiny\\par"
                    "\\pard\\sb30000\\sa99999\\li99999\\ri99999\\fi-99999 spaced\\par"
                    "\\trowd\\cellx10\\cellx3000\\pard\\intbl a\\cell b\\cell\\row}",
                    &doc);
    EXPECT_DOUBLE_EQ(formatOf(doc, "huge").fontPointSize(), 48.0);
    EXPECT_DOUBLE_EQ(formatOf(doc, " tiny").fontPointSize(), 1.0);
    const QTextBlockFormat spaced = doc.findBlock(doc.toPlainText().indexOf("spaced")).blockFormat();
    EXPECT_DOUBLE_EQ(spaced.topMargin(), 1440 / 15.0);
    EXPECT_DOUBLE_EQ(spaced.bottomMargin(), 1440 / 15.0);
    EXPECT_DOUBLE_EQ(spaced.leftMargin(), 4320 / 15.0);
    EXPECT_DOUBLE_EQ(spaced.rightMargin(), 4320 / 15.0);
    EXPECT_DOUBLE_EQ(spaced.textIndent(), -4320 / 15.0);
    const auto widths = tablesOf(doc).first()->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 180 / 15.0);   // a column a digit fits in

}

namespace {

// The image a shown picture draws from.
QImage imageOf(const QTextDocument& doc, int picture)
{
    int n = 0;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat() && n++ == picture)
                return doc.resource(QTextDocument::ImageResource, QUrl(it.fragment().charFormat().toImageFormat().name())).value<QImage>();
    return {};
}

// The width the widest line of a laid-out paragraph takes (a picture alone on it: the picture's).
qreal lineWidth(const QTextBlock& b)
{
    qreal widest = -1;
    for (int i = 0; i < b.layout()->lineCount(); ++i)
        widest = std::max(widest, b.layout()->lineAt(i).naturalTextWidth());
    return widest;
}

// A placeholder as picturesOf has it.
QString notShown(const char* size, const char* why)
{
    return QString("not shown %1: Picture not shown (%2)").arg(size, why);
}

// A PNG whose header says it is `width` x `height` pixels, with no image data behind it.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    const auto be = [](quint32 v) {
        return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
    };
    const auto crc = [](const QByteArray& data) {
        quint32 c = 0xFFFFFFFF;
        for (unsigned char b : data) {
            c ^= b;
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320 & (0u - (c & 1)));
        }
        return ~c;
    };
    const QByteArray ihdr = "IHDR" + be(width) + be(height) + QByteArray("\x08\x02\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + be(13) + ihdr + be(crc(ihdr));
}

} // namespace

// Pictures in PNG and JPEG show at the size the RTF gives them (the goal size in twips, scaled
// by its percentages), their data as hex or raw bytes; a picture written twice for readers of
// both kinds shows once; a picture in a part not shown is not.
TEST(RtfReader, PicturesShowAtTheSizeTheRtfGives)
{
    const QByteArray png = imageBytes(40, 20, "PNG"), jpeg = imageBytes(60, 30, "JPEG");
    QTextDocument doc;
    RtfReader::read("{\\rtf1 Seal: {\\pict\\pngblip\\picw40\\pich20\\picwgoal1200\\pichgoal600 " + hexLines(png) + "} signed.\\par"
                    "{\\pict\\jpegblip\\picscalex50\\picscaley200\r\n" + hexLines(jpeg) + "}\\par"
                    "{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv 0a0b}}}{\\*\\blipuid 0c0d0e0f}\\picscalex47\\picscaley47"
                    "\\picw40\\pich20\\picwgoal3600\\pichgoal1800\\pngblip " + hexLines(png) + "}}"
                    "{\\nonshppict{\\pict\\picwgoal3600\\pichgoal1800\\wmetafile8 0100090000}}\\par"
                    // raw bytes, braces and a backslash among them (after the PNG's end, which readers pass over)
                    "{\\pict\\pngblip\\picwgoal300\\pichgoal150\\bin" + QByteArray::number(png.size() + 3) + " " + png + "}{\\}\\par"
                    "{\\header {\\pict\\pngblip " + hexLines(png) + "}}{\\v {\\pict\\pngblip " + hexLines(png) + "}}End\\par}",
                    &doc);
    EXPECT_EQ(picturesOf(doc), QStringList({"80x40", "30x60", "113x56", "20x10"}));
    const QString object(QChar::ObjectReplacementCharacter);
    EXPECT_EQ(lines(doc), QStringList({"Seal: " + object + " signed.", object, object, object, "End"}));
    EXPECT_EQ(imageOf(doc, 0).pixelColor(5, 5), QColor(20, 40, 160));
}

// A picture wider than the view is drawn at the view's width, and follows it when the window is
// resized; in a table cell it keeps to the cell, in a note to the view.
TEST(RtfReader, PicturesWiderThanTheViewFitItsWidthInTextCellsAndNotes)
{
    const QByteArray wide = hexLines(imageBytes(300, 30, "PNG"));
    const QByteArray pict = "{\\pict\\pngblip\\picwgoal15000\\pichgoal1500 " + wide + "}";   // 1000 x 100 pixels
    ui::OleView view("OLE1");
    view.resize(400, 300);
    view.show();
    view.setData("{\\rtf1 " + pict + "\\par\\trowd\\cellx3000\\cellx6000\\pard\\intbl " + pict + "\\cell b\\cell\\row"
                 "\\pard Note{\\super\\chftn}{\\footnote\\pard\\chftn  " + pict + "}\\par}");
    QTextDocument& doc = *view.document();
    const auto widths = [&] {
        doc.documentLayout()->documentSize();
        QList<qreal> out;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            if (b.text().contains(QChar::ObjectReplacementCharacter))
                out << lineWidth(b);
        return out;
    };
    const qreal room = view.viewport()->width() - 2 * doc.documentMargin();
    QList<qreal> shown = widths();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_NEAR(shown[0], room, 2);
    EXPECT_LE(shown[1], 200);   // the cell is 200 pixels wide
    EXPECT_GE(shown[1], 180);
    EXPECT_NEAR(shown[2], room, 2);   // on a line of its own after the note's number

    view.resize(900, 300);
    QCoreApplication::processEvents();
    const qreal wider = view.viewport()->width() - 2 * doc.documentMargin();
    shown = widths();
    EXPECT_NEAR(shown[0], wider, 2);
    EXPECT_LE(shown[1], 200);
    view.resize(1200, 300);
    QCoreApplication::processEvents();
    EXPECT_NEAR(widths()[0], 1000, 1);   // never wider than its own size
}

// A picture of a kind Qt cannot draw, or one that cannot be read, leaves a framed box of its
// size saying that a picture is not shown: never nothing, never its data as text.
TEST(RtfReader, PicturesQtCannotDrawLeaveAFramedPlaceholderOfTheirSize)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1 {\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal2880\\pichgoal1440 0100090000035a01}\\par"
                    "{\\pict\\emfblip\\picw2540\\pich2540 0100000088000000}\\par"
                    "{\\pict\\macpict\\picwgoal3000\\pichgoal1500 0a0b0c}\\par"
                    "{\\pict\\pngblip\\picwgoal3000\\pichgoal1500 89504e470d0a1a0adeadbeef}\\par"
                    "{\\pict\\jpegblip\\picwgoal3000\\pichgoal1500}\\par"
                    "{\\*\\shppict{\\pict\\svgblip\\picwgoal1500\\pichgoal1500\\bliptag1{\\*\\blipuid 0001}3c7376673e}}\\par"
                    "Seal {\\pict\\pngblip\\picwgoal300\\pichgoal300 89504e470d0a",   // cut short in its data
                    &doc);
    EXPECT_EQ(picturesOf(doc), QStringList({notShown("192x96", "Windows metafile"),
                                            notShown("96x96", "enhanced metafile"),   // 1 inch in 0.01 mm
                                            notShown("200x100", "Macintosh picture"), notShown("200x100", "cannot be read"),
                                            notShown("200x100", "cannot be read"),
                                            notShown("100x100", "SVG drawing"),   // as one writer writes SVG
                                            notShown("20x20", "cannot be read")}));
    EXPECT_FALSE(doc.toPlainText().contains("01000"));

    // Drawn: a frame round the box, and its words inside.
    doc.setDocumentMargin(0);
    doc.setTextWidth(600);
    const QRectF box(QPointF(0, 0), doc.documentLayout()->blockBoundingRect(doc.begin()).size());
    QImage image(box.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    doc.drawContents(&painter, box);
    painter.end();
    const auto dark = [&](QRect r) {
        int n = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += qGray(image.pixel(x, y)) < 160;
        return n;
    };
    EXPECT_GE(dark(QRect(0, 10, 2, 76)), 70);        // the frame's left side
    EXPECT_GE(dark(QRect(10, 10, 172, 76)), 30);     // the words
    EXPECT_GE(box.width(), 192);
}

// No picture can make the reader decode more than a few thousand pixels a side: a header that
// claims more is refused before decoding, a large image is decoded at the size it is shown at,
// and the pictures of a document together are held to a budget. A picture's size in the layout
// is held like text's, so that a small document stays within the layout's reach.
TEST(RtfReader, PicturesAreHeldToWhatTheReaderCanDecodeAndLayOut)
{
    QTextDocument doc;
    QElapsedTimer clock;
    clock.start();
    RtfReader::read("{\\rtf1 {\\pict\\pngblip\\picwgoal1500\\pichgoal1500 " + hexLines(pngHeaderOnly(100000, 100000)) + "}\\par"
                    "{\\pict\\pngblip\\picwgoal4500\\pichgoal3000 " + hexLines(imageBytes(3000, 2000, "PNG")) + "}\\par"
                    "{\\pict\\wmetafile8\\picwgoal99999\\pichgoal45000 01}\\par}",
                    &doc);
    EXPECT_LT(clock.elapsed(), 3000);
    const QStringList shown = picturesOf(doc);
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith("not shown 100x100: Picture not shown")) << shown[0].toStdString();   // Qt's reader or ours
    EXPECT_EQ(shown.mid(1), QStringList({"300x200", notShown("2000x900", "Windows metafile")}));
    EXPECT_EQ(imageOf(doc, 0).size(), QSize(300, 200));   // decoded at the size it is shown at

    // Pictures shown at 2000 x 2000: the budget holds eight; the rest are placeholders.
    QByteArray many = "{\\rtf1 ";
    const QByteArray big = hexLines(imageBytes(2000, 2000, "PNG"));
    for (int i = 0; i < 10; ++i)
        many += "{\\pict\\pngblip\\picwgoal30000\\pichgoal30000 " + big + "}\\par";
    RtfReader::read(many + "}", &doc);
    EXPECT_EQ(picturesOf(doc), QStringList(8, "2000x2000") + QStringList(2, notShown("2000x2000", "too many pictures in the document")));

    // 64 KB of the largest placeholders, each as high as it can be: laid out, the document stays
    // well within the height at which Qt's layout stops coming back (some 8.4 million pixels).
    QByteArray tall = "{\\rtf1 ";
    while (tall.size() < 64 * 1024)
        tall += "{\\pict\\wmetafile8\\picwgoal15\\pichgoal99999}\\par ";
    RtfReader::read(tall + "}", &doc);
    for (const qreal width : {683.0, 120.0}) {
        doc.setTextWidth(width);
        EXPECT_LT(doc.documentLayout()->documentSize().height(), 4.0e6) << width;
    }
}

namespace {

// The paragraphs after the rule that ends the body.
QStringList notesOf(const QTextDocument& doc)
{
    QStringList out;
    bool afterRule = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (afterRule)
            out << b.text();
        afterRule = afterRule || b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
    }
    return out;
}

} // namespace

// Notes numbered afresh in each part of a document: at the end, each run of notes begins with
// a line naming the part it comes from, its heading (the last paragraph before the part's first
// note that is short and bold throughout, or centred; a table's cells are none) or else its
// number; endnotes that follow begin with a line of their own. A document whose notes run on has
// no such lines.
TEST(RtfReader, NotesNumberedAfreshPerPartBeginEachRunWithThePartTheyComeFrom)
{
    const QByteArray note = "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} ";
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\ftnrestart\\aftnrestart\\aftnnrlc \\pard\\qc\\b JUDGMENT\\par"
                    "\\trowd\\cellx3000\\pard\\intbl\\b0 Appeal No. 4 of 2033, filed by M/s. Sample Traders against the order "
                    "of assessment for 2032-33 dated 12th September, 2033\\cell\\row"
                    "\\pard\\b PART I \\endash  FACTS\\b0\\par\\pard The appeal" + note + "one} is late" + note + "two}.\\par\\sect"
                    "\\pard{\\b PART II}{\\v  draft}\\par\\trowd\\cellx3000\\pard\\intbl{\\b Rate}\\cell\\row\\pard {\\b Findings of the Tribunal on the question of limitation, "
                    "which the appellant raised for the first time before us.}\\par Held" + note + "three}.\\par\\sect"
                    "\\pard 1. Order\\par The appeal is allowed" + note + "four}; costs"
                    "{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} five}.\\par}",
                    &doc);
    EXPECT_EQ(notesOf(doc).join(" | ").toStdString(), "PART I \u2013 FACTS | 1 one | 2 two | PART II | 1 three | "
                                                      "Notes from part 3 | 1 four | Endnotes | i five");
    // The line stands apart from the notes: bold, and set off above.
    const int at = doc.toPlainText().indexOf("Notes from part 3");
    ASSERT_GE(at, 0);
    const QTextBlock line = doc.findBlock(at);
    EXPECT_EQ(line.begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_GT(line.blockFormat().topMargin(), 0);
}

// Note marks, in the text and at the notes, are drawn no smaller than the smallest size the
// program sets text in (a superscript is drawn at two thirds of its size).
TEST(RtfReader, NoteMarksAreDrawnNoSmallerThanTheSmallestReadableSize)
{
    QTextDocument doc;
    RtfReader::read("{\\rtf1\\aftnnrlc Held{\\super\\fs16\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\fs14\\chftn} vii} and"
                    "{\\fs14\\chftn}{\\footnote\\pard\\plain{\\fs12\\chftn} one}\\fs14  small text\\par}",
                    &doc);
    doc.setTextWidth(600);
    doc.documentLayout()->documentSize();
    QFont readable = doc.defaultFont();
    readable.setPointSizeF(ui::readablePoints(0));
    const qreal least = QRawFont::fromFont(readable).pixelSize();
    QStringList marks;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QString text = it.fragment().text();
            if (text != "i" && text != "1")
                continue;
            marks << text;
            const int at = it.fragment().position() - b.position();
            for (const QGlyphRun& run : b.layout()->lineForTextPosition(at).glyphRuns(at, 1))
                EXPECT_GE(run.rawFont().pixelSize(), least - 0.01) << text.toStdString();
        }
    }
    EXPECT_EQ(marks, QStringList({"i", "1", "1", "i"}));   // the body's, the footnote's, the endnote's
    EXPECT_LT(formatOf(doc, " small text").fontPointSize(), ui::readablePoints(0));   // other text as written
}
