// Law documents that real writers made (tests/data/law-documents: LibreOffice Writer, pandoc and
// AbiWord, from sources written for the tests), read as the document window reads them: every
// word of each writer's own plain-text export but its hidden text, deleted text struck through,
// every note of the source (after the body, footnotes then endnotes, numbered as the source
// numbers them, the marks left where they stood, each run of notes numbered afresh behind a line
// naming its part), the table with its merged and nested cells, the tab stops of its forms, the
// numbers of its schedules at their decimal stops, the numbers and bullets of its lists, and the
// pictures, each at its size (those Qt cannot draw as a box saying so).
#include "PictureProbes.h"
#include "platform/ui/documents/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QXmlStreamReader>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

const QString kFolder = QStringLiteral(LUMORA_TEST_DATA_DIR "/law-documents/");

// What a document must show besides the words of its writer's export (a source in Markdown
// gives its table's rows too).
struct Expected {
    const char* writer;
    const char* name;
    int rows = 0, columns = 0;    // of its table; 0: it has none
    QStringList spans = {};       // "row,column rowsxcolumns: text" of each cell spanning others;
                                  // "nested " before those of the table inside a cell
    QStringList nested = {};      // "row,column rowsxcolumns": the cells holding a table, its size
    QStringList hidden = {};      // in the export, never in a view
    QStringList deleted = {};     // in reading order, each struck through; nothing else is
    // Paragraphs beginning so: their tab stops ("twips" + L left, C centre, R right, D decimal)
    // and the leader of each tab (' ' none, '.' dots, '_' a line).
    std::vector<std::array<const char*, 3>> tabs = {};
    QStringList pictures = {};    // in reading order, as picturesOf has them
    // Where the notes' numbering begins afresh: the line before the source's note of that index.
    std::vector<std::pair<int, const char*>> runs = {};
    // Lines beginning so, laid out: where the number after each of their tabs stands, in twips
    // from the line's start (its decimal point, or its end where it has none).
    std::vector<std::array<const char*, 2>> numbers = {};
    QStringList numbered = {};    // the beginnings of the list paragraphs, in order: their numbers
    bool raisedMarks = true;      // the writer sets the notes' marks above the line
};

// Lists compare as one text: that is how a failure shows them.
std::string joined(const QStringList& list)
{
    return list.join(" | ").toStdString();
}

QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(f.readAll());
}

// Words as a reader compares them: runs of letters and combining marks (Malayalam's vowel
// signs), runs of digits, and currency signs; punctuation and blanks part them. A footnote's
// number is a word of its own however a writer puts it beside the word it follows
// ("Amended2", "Amended[2]").
QStringList words(const QString& text)
{
    QStringList out;
    QString word;
    const auto kind = [](QChar c) {
        if (c.isDigit())
            return 1;
        if (c.isLetter() || c.isMark())
            return 2;
        return c.category() == QChar::Symbol_Currency ? 3 : 0;
    };
    int last = 0;
    for (QChar c : text) {
        const int k = kind(c);
        if (k != last || k == 3) {
            if (!word.isEmpty())
                out << word;
            word.clear();
        }
        if (k != 0)
            word += c;
        last = k;
    }
    if (!word.isEmpty())
        out << word;
    return out;
}

// What the source says: its notes' marks in reading order, its notes (each behind its mark)
// footnotes first, and the rows of a Markdown source's table, each mark in a cell written as the
// note's number and each picture as the character that stands for it. Markdown numbers its
// footnotes 1, 2, 3; an OpenDocument source gives each note's mark.
struct Source {
    QStringList marks, notes;
    QList<QStringList> rows;
};

Source markdownSource(QString md)
{
    static const QRegularExpression image(QStringLiteral("!\\[[^\\]]*\\]\\([^)]*\\)(\\{[^}]*\\})?"));
    md.replace(image, QString(QChar::ObjectReplacementCharacter));
    std::map<QString, QString> bodies;
    static const QRegularExpression note(QStringLiteral("^\\[\\^(\\w+)\\]: (.*)$"), QRegularExpression::MultilineOption);
    for (auto it = note.globalMatch(md); it.hasNext();) {
        const auto m = it.next();
        bodies[m.captured(1)] = m.captured(2);
    }
    Source s;
    std::map<QString, QString> numbers;
    static const QRegularExpression mark(QStringLiteral("\\[\\^(\\w+)\\](?!:)"));
    for (auto it = mark.globalMatch(md); it.hasNext();) {
        const QString key = it.next().captured(1);
        numbers[key] = QString::number(s.marks.size() + 1);
        s.marks << numbers[key];
        s.notes << numbers[key] + ' ' + bodies[key];
    }
    for (const QString& line : md.split('\n')) {
        if (!line.startsWith('|') || line.startsWith("|-"))
            continue;
        QStringList cells = line.split('|').mid(1, line.count('|') - 1);
        for (QString& cell : cells) {
            cell = cell.trimmed();
            for (const auto& [key, number] : numbers)
                cell.replace("[^" + key + "]", number);
        }
        s.rows << cells;
    }
    return s;
}

Source openDocumentSource(const QString& fodt)
{
    Source s;
    QStringList endnotes;
    QXmlStreamReader x(fodt);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.qualifiedName() != u"text:note")
            continue;
        const bool endnote = x.attributes().value("text:note-class") == u"endnote";
        x.readNextStartElement();
        const QString mark = x.readElementText();
        x.readNextStartElement();
        s.marks << mark;
        (endnote ? endnotes : s.notes) << mark + ' ' + x.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    s.notes += endnotes;
    return s;
}

// An AbiWord source numbers its footnotes 1, 2, 3 as they stand.
Source abiWordSource(const QString& abw)
{
    Source s;
    QXmlStreamReader x(abw);
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement || x.name() != u"foot")
            continue;
        s.marks << QString::number(s.marks.size() + 1);
        s.notes << s.marks.last() + ' ' + x.readElementText(QXmlStreamReader::IncludeChildElements);
    }
    EXPECT_FALSE(x.hasError()) << x.errorString().toStdString();
    return s;
}

QString cellText(QTextTable* t, int row, int col)
{
    QTextCursor c = t->cellAt(row, col).firstCursorPosition();
    c.setPosition(t->cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}

// The rule that ends the body.
QTextBlock rule(const QTextDocument& doc)
{
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth))
            return b;
    return {};
}

// The notes: the paragraphs after the rule.
QStringList notes(const QTextDocument& doc)
{
    QStringList out;
    for (QTextBlock b = rule(doc).next(); b.isValid(); b = b.next())
        if (!b.text().isEmpty())
            out << b.text();
    return out;
}

// The runs of the paragraphs from `from` up to `to` whose format passes, in reading order (table
// cells among them); a run going on across fragments is one.
template <typename Pass>
QStringList runs(QTextBlock from, const QTextBlock& to, Pass pass)
{
    QStringList out;
    for (; from.isValid() && from != to; from = from.next()) {
        bool open = false;
        for (auto it = from.begin(); !it.atEnd(); ++it) {
            const bool passes = pass(it.fragment().charFormat());
            if (passes && open)
                out.last() += it.fragment().text();
            else if (passes)
                out << it.fragment().text();
            open = passes;
        }
    }
    return out;
}

// The cells spanning others ("row,column rowsxcolumns: text") and those holding a table
// ("row,column rowsxcolumns" of the table), of a table and the tables in its cells.
void describeCells(QTextTable* t, const QString& prefix, QStringList& spans, QStringList& nested)
{
    for (int r = 0; r < t->rows(); ++r) {
        for (int c = 0; c < t->columns(); ++c) {
            const QTextTableCell cell = t->cellAt(r, c);
            if (cell.row() != r || cell.column() != c)
                continue;
            const QString at = QString("%1,%2 ").arg(r).arg(c);
            if (cell.rowSpan() > 1 || cell.columnSpan() > 1)
                spans << prefix + at + QString("%1x%2: ").arg(cell.rowSpan()).arg(cell.columnSpan()) + cellText(t, r, c);
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (auto* table = qobject_cast<QTextTable*>(it.currentFrame())) {
                    nested << prefix + at + QString("%1x%2").arg(table->rows()).arg(table->columns());
                    describeCells(table, "nested ", spans, nested);
                }
            }
        }
    }
}

// A paragraph's tab stops and its tabs' leaders, written as Expected::tabs has them.
QStringList tabsOf(const QTextBlock& b)
{
    QStringList stops;
    for (const QTextOption::Tab& t : b.blockFormat().tabPositions()) {
        const char kind = t.type == QTextOption::RightTab    ? 'R'
                          : t.type == QTextOption::CenterTab ? 'C'
                          : t.delimiter == u'.'              ? 'D'
                                                             : 'L';
        stops << QString::number(qRound(t.position * 15)) + kind;
    }
    QString leaders;   // by underline style: none, a line, dashes, dots, others
    for (auto it = b.begin(); !it.atEnd(); ++it)
        leaders += QString(it.fragment().text().count('\t'),
                           QLatin1Char(" _-.?"[std::min<int>(it.fragment().charFormat().underlineStyle(), 4)]));
    return {stops.join(' '), leaders};
}

// Where the numbers after the tabs of a laid-out paragraph stand, in twips from the line's
// start: a number's decimal point, or its end.
std::vector<int> numberPlaces(const QTextBlock& b)
{
    std::vector<int> out;
    const QString text = b.text();
    for (qsizetype at = text.indexOf('\t'); at >= 0; at = text.indexOf('\t', at)) {
        while (++at < text.size() && (text[at].isDigit() || text[at] == ','))
            ;
        out.push_back(qRound(b.layout()->lineForTextPosition(int(at)).cursorToX(int(at)) * 15));
    }
    return out;
}

void PrintTo(const Expected& e, std::ostream* os) { *os << e.writer << '/' << e.name; }

struct WriterDocuments : ::testing::TestWithParam<Expected> {};

} // namespace

TEST_P(WriterDocuments, EveryWordNoteAndTableComesThrough)
{
    const Expected& e = GetParam();
    QFile rtf(kFolder + e.writer + "/" + e.name + ".rtf");
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    QTextDocument doc;
    ASSERT_TRUE(ui::RtfReader::readDocument(rtf.readAll(), &doc));
    const QString shown = doc.toPlainText();

    // Every word of the writer's own export but its hidden text, as often as it has it.
    QString exported = readText(kFolder + e.writer + "/" + e.name + ".txt");
    for (const QString& hidden : e.hidden) {
        EXPECT_FALSE(shown.contains(hidden)) << hidden.toStdString();
        exported.remove(hidden);
    }
    std::map<QString, int> have;
    for (const QString& w : words(shown))
        ++have[w];
    QStringList missing;
    for (const QString& w : words(exported))
        if (--have[w] < 0)
            missing << w;
    EXPECT_TRUE(missing.isEmpty()) << missing.join(' ').toStdString();
    const QTextBlock notesRule = rule(doc);
    EXPECT_EQ(joined(runs(doc.begin(), notesRule, [](const QTextCharFormat& f) { return f.fontStrikeOut(); })),
              joined(e.deleted));

    // Every note after the body, in order, each behind its number; the marks stay where they stand.
    const QString source = kFolder + "source/" + e.name;
    const Source src = QFile::exists(source + ".md")    ? markdownSource(readText(source + ".md"))
                       : QFile::exists(source + ".abw") ? abiWordSource(readText(source + ".abw"))
                                                        : openDocumentSource(readText(source + ".fodt"));
    ASSERT_GE(src.notes.size(), 3);
    QStringList expectedNotes;
    for (int i = 0; i < src.notes.size(); ++i) {
        for (const auto& [before, line] : e.runs)
            if (before == i)
                expectedNotes << QString::fromUtf8(line);
        expectedNotes << src.notes[i];
    }
    const QStringList shownNotes = notes(doc);
    ASSERT_EQ(shownNotes.size(), expectedNotes.size()) << shownNotes.join('|').toStdString();
    for (int i = 0; i < expectedNotes.size(); ++i)
        EXPECT_EQ(joined(words(shownNotes[i])), joined(words(expectedNotes[i])));
    EXPECT_EQ(joined(runs(doc.begin(), notesRule,
                          [](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; })),
              joined(e.raisedMarks ? src.marks : QStringList()));

    // The table right after the paragraph before it, row by row, its merged and nested cells.
    QList<QTextTable*> tables;
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            tables << t;
    ASSERT_EQ(tables.size(), e.rows > 0 ? 1 : 0);
    if (e.rows > 0) {
        QTextTable* table = tables.first();
        ASSERT_EQ(table->rows(), e.rows);
        ASSERT_EQ(table->columns(), e.columns);
        EXPECT_FALSE(table->firstCursorPosition().block().previous().text().isEmpty());
        for (int r = 0; r < src.rows.size(); ++r) {
            QStringList cells;
            for (int c = 0; c < table->columns(); ++c)
                cells << cellText(table, r, c);
            EXPECT_EQ(joined(cells), joined(src.rows[r])) << e.writer << " row " << r;
        }
        QStringList spans, nested;
        describeCells(table, "", spans, nested);
        EXPECT_EQ(joined(spans), joined(e.spans));
        EXPECT_EQ(joined(nested), joined(e.nested));
    }

    EXPECT_EQ(joined(picturesOf(doc)), joined(e.pictures));

    // Tab stops where they stand, of their kind, their leaders drawn.
    for (const auto& [begins, stops, leaders] : e.tabs) {
        QTextBlock b = doc.begin();
        while (b.isValid() && !b.text().startsWith(QString::fromUtf8(begins)))
            b = b.next();
        ASSERT_TRUE(b.isValid()) << begins;
        EXPECT_EQ(joined(tabsOf(b)), joined({stops, leaders})) << begins;
    }

    // The numbers of a schedule at their decimal stops, in paragraphs, lines and cells.
    if (!e.numbers.empty()) {
        doc.setTextWidth(1000);
        doc.documentLayout()->documentSize();
    }
    for (const auto& [begins, places] : e.numbers) {
        QTextBlock b = doc.begin();
        while (b.isValid() && !b.text().startsWith(QString::fromUtf8(begins)))
            b = b.next();
        ASSERT_TRUE(b.isValid()) << begins;   // each line of a paragraph or cell a paragraph of its own
        const std::vector<int> shown = numberPlaces(b);
        const QStringList expected = QString::fromUtf8(places).split(' ');
        ASSERT_EQ(shown.size(), std::size_t(expected.size())) << begins;
        for (std::size_t i = 0; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i], expected[int(i)].toInt(), 15) << begins << " number " << i + 1;
    }

    // The list paragraphs in order, each behind its number or bullet.
    QTextBlock listed = doc.begin();
    for (const QString& begins : e.numbered) {
        while (listed.isValid() && !listed.text().startsWith(begins))
            listed = listed.next();
        ASSERT_TRUE(listed.isValid()) << begins.toStdString();
    }

    // The Malayalam and the rupee sign, as written.
    static const QRegularExpression malayalam(QStringLiteral("[\\x{0D00}-\\x{0D7F}]+"));
    int malayalamWords = 0;
    for (auto it = malayalam.globalMatch(exported); it.hasNext(); ++malayalamWords) {
        const QString w = it.next().captured();
        EXPECT_TRUE(shown.contains(w)) << w.toStdString();
    }
    EXPECT_GE(malayalamWords, 2);
    EXPECT_TRUE(shown.contains(QString::fromUtf8("₹ "))) << e.writer;
}

INSTANTIATE_TEST_SUITE_P(
    LawDocuments, WriterDocuments,
    ::testing::Values(
        Expected{.writer = "libreoffice", .name = "levy-act", .rows = 5, .columns = 3},
        Expected{.writer = "libreoffice", .name = "rate-notification", .rows = 13, .columns = 4},
        Expected{.writer = "pandoc", .name = "levy-act", .rows = 5, .columns = 3},
        Expected{.writer = "pandoc", .name = "rate-notification", .rows = 13, .columns = 4},
        // tracked changes, hidden text, cells merged across (rows of fewer cells) and down
        Expected{.writer = "libreoffice", .name = "rate-amendment", .rows = 9, .columns = 4,
                 .spans = {"1,0 1x4: PART A: goods taxed at one per cent",
                           "2,3 3x1: Entries 1 to 3 substituted by this notification",
                           "5,0 1x4: PART B: goods taxed at five per cent",
                           QString::fromUtf8("7,2 1x2: 5 per cent, or exempt when sold below ₹ 1003")},
                 .hidden = {" [check with Finance before signing]",
                            "Internal reference: File No. TX-C/1234/2033, not for publication."},
                 .deleted = {"March", "four", "Entries in the Schedule that this notification does not amend shall",
                             "Entry 9 relating to kerosene shall stand omitted.", "4 per cent", "6",
                             "Kerosene sold through ration shops", "5 per cent", "Omitted"}},
        // a table in a cell, merged cells, fill-in lines of tab stops with leaders
        Expected{.writer = "libreoffice", .name = "award-form", .rows = 6, .columns = 2,
                 .spans = {"0,0 1x2: PART I: PARTICULARS OF THE OFFICE", "3,0 2x1: 3. Rewards sanctioned",
                           "nested 4,0 1x2: Total"},
                 .nested = {"3,1 5x3"},
                 .tabs = {{"Total amount of rewards", "7937D 9638R", "."},
                          {"Name of the officer", "9638R", "."},
                          {"Designation", "9638R", "."},
                          {"Place", "4535R 9638R", ".."},
                          {"Seal of the office", "5102L 9638R", " _"},
                          {"\t(", "7370C", " "}}},
        // a contents page, footnotes numbered per chapter, endnotes
        Expected{.writer = "libreoffice", .name = "assessment-order",
                 .tabs = {{"1. Facts of the case", "9638R", "."},
                          {"2. Points for decision", "9638R", "."},
                          {"3. Findings", "9638R", "."},
                          {"4. Order", "9638R", "."}},
                 .runs = {{0, "1. Facts of the case"}, {2, "2. Points for decision"}, {3, "3. Findings"}, {6, "4. Order"}, {7, "Endnotes"}}},
        // a logo, seals in table cells and at the signature, an emblem in a metafile, a seal in a
        // note (LibreOffice leaves a note's picture out; pandoc writes no metafile, only its name)
        Expected{.writer = "libreoffice", .name = "seal-notification", .rows = 3, .columns = 3,
                 .pictures = {"189x50", "56x56", "56x56", "not shown 75x75: Picture not shown (Windows metafile)", "113x113"}},
        Expected{.writer = "pandoc", .name = "seal-notification", .rows = 3, .columns = 3,
                 .pictures = {"189x50", "57x57", "57x57", "113x113", "38x38"}},
        // a schedule of rates under decimal stops, in paragraphs, lines and cells; a page break in a cell
        Expected{.writer = "abiword", .name = "rate-schedule", .rows = 4, .columns = 3,
                 .numbers = {{"Rice and paddy", "2834 4535 6236"}, {"Sugar\t", "2834 4535 6236"},
                             {"Cement", "2834 4535 6236"}, {"Gold ornaments", "2834 4535 6236"},
                             {"Tea", "2834 4535 6236"}, {"Coffee", "2834 4535 6236"}, {"\t4", "1133"},
                             {"\t14.5", "1133"}, {"\t12.5", "1133"}, {"\t5", "1133"}, {"\t0.5", "1133"}}},
        // lists numbered 1 (a) (i), restarted, from 4, Part I / A; bullets of the Symbol and
        // Wingdings fonts; a link. LibreOffice writes each number out, its bullets as the
        // fonts' private-use characters; AbiWord leaves the numbers to the list table (which
        // numbers sub-items 2.a. and 2.b.i.), writes its bullets in Unicode and its notes'
        // marks on the line.
        Expected{.writer = "libreoffice", .name = "exemption-notification",
                 .numbered = {" 1.\tHandloom", " 2.\tAgricultural", " (a)\tploughs", " (b)\tsickles", " (i)\tmade",
                              " (ii)\tsold", " 3.\tKhadi", " (a)\tcloth", " (b)\tsoap", " 1.\tThe dealer",
                              " 2.\tThe exemption", " 4.\tCoir", " 5.\tBamboo", " Part I.\tGoods for the home",
                              " A.\twholesale", " B.\tretail", " Part II.\tGoods for export", " A.\tby the maker",
                              QString::fromUtf8("\u2022\tthe tax"), QString::fromUtf8("\u2022\tthe delivery"),
                              QString::fromUtf8("\u2713\tthe society"), QString::fromUtf8("\u2713\tthe weaver"),
                              QString::fromUtf8("\u27a2\tthe Assistant")}},
        Expected{.writer = "abiword", .name = "exemption-notification",
                 .numbered = {"1.\tHandloom", "2.\tAgricultural", "2.a.\tploughs", "2.b.\tsickles", "2.b.i.\tmade",
                              "2.b.ii.\tsold", "3.\tKhadi", "3.a.\tcloth", "3.b.\tsoap", "1.\tThe dealer",
                              "2.\tThe exemption", "4.\tCoir", "5.\tBamboo", "I.\tGoods for the home", "I.A.\twholesale",
                              "I.B.\tretail", "II.\tGoods for export", "II.A.\tby the maker",
                              QString::fromUtf8("\u2022\tthe tax"), QString::fromUtf8("\u2022\tthe delivery"),
                              QString::fromUtf8("\u2713\tthe society"), QString::fromUtf8("\u2713\tthe weaver"),
                              QString::fromUtf8("\u25b2\tthe Assistant")},
                 .raisedMarks = false}),
    [](const auto& info) { return QString("%1_%2").arg(info.param.writer, info.param.name).remove('-').toStdString(); });
