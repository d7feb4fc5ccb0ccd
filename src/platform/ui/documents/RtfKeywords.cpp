// The keyword table (see RtfKeywords.h), built on first use.
#include "platform/ui/documents/RtfKeywords.h"

#include "platform/ui/documents/RtfTables.h"

#include <deque>
#include <string>

namespace ui::rtf {

// True only for the kinds listed; a kind that several words share answers once for all of them.
// Examples are Kw::TextDestination for \field and \fldrslt, Kw::ListText for \listtext and
// \pntext, and Kw::ListTable for \listtable and \listoverridetable.
bool isDestination(Kw kw)
{
    switch (kw) {
    case Kw::FontTable: case Kw::ColorTable: case Kw::SkipDestination: case Kw::Footnote:
    case Kw::Upr: case Kw::Ud: case Kw::NestProps: case Kw::TextDestination: case Kw::Pict: case Kw::ShpPict:
    case Kw::ListTable: case Kw::ListText:
        return true;
    default:
        return false;
    }
}

// Every caller gets the same table, built by the lambda below on the first call; a function-local
// static is initialised once, even when first called from several threads.
const KeywordTable& keywords()
{
    // The table's keys are string_views, which own nothing, so each name built at run time must
    // outlive the table. A deque never moves its elements on emplace_back, whereas a growing
    // vector would relocate the strings and leave the views dangling.
    static std::deque<std::string> madeNames;   // the words put together below
    static const KeywordTable table = [] {
        KeywordTable t;
        // Words whose whole group is passed over. String literals live for the whole program, so
        // views of them stay valid as keys.
        for (const char* w : {"stylesheet", "info", "header", "headerl", "headerr",
             "headerf", "footer", "footerl", "footerr", "footerf", "fldinst", "objdata",
             "revtbl", "rsidtbl", "generator", "themedata", "colorschememapping",
             "datastore", "latentstyles", "pgdsctbl", "filetbl", "annotation", "atnid",
             "atnauthor", "xe", "tc", "pn", "nonshppict", "shpinst", "sp", "sn", "sv", "xmlnstbl",
             "mmathPr", "docvar", "private", "bkmkstart", "bkmkend", "field_inst", "template",
             "userprops", "wgrffmtfilter", "blipuid", "picprop", "author", "operator", "title",
             "subject", "keywords", "comment", "doccomm", "company", "creatim", "revtim", "printim",
             "buptim", "listpicture", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "nonesttables"})
            t[w] = {Kw::SkipDestination};
        // Each underline style maps to the same Kw::Underline.
        for (const char* w : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash",
                              "ulth", "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash",
                              "ululdbwave", "ulw", "ulwave"})
            t[w] = {Kw::Underline};   // \ulc (underline colour) and the like change nothing
        // Words that need nothing beyond their kind. \strike and \striked share Kw::Strike, \b and
        // \i map to Bold and Italic, and \v maps to Hidden.
        const std::pair<const char*, Kw> words[] = {
            {"fonttbl", Kw::FontTable}, {"colortbl", Kw::ColorTable}, {"red", Kw::Red},
            {"green", Kw::Green}, {"blue", Kw::Blue}, {"par", Kw::Par}, {"sect", Kw::Sect},
            {"sectd", Kw::Sectd}, {"page", Kw::Page}, {"line", Kw::Line}, {"tab", Kw::Tab},
            {"cell", Kw::Cell}, {"nestcell", Kw::NestCell}, {"row", Kw::Row}, {"nestrow", Kw::NestRow},
            {"nesttableprops", Kw::NestProps}, {"trowd", Kw::Trowd}, {"cellx", Kw::Cellx},
            {"intbl", Kw::Intbl}, {"itap", Kw::Itap}, {"u", Kw::U}, {"uc", Kw::Uc}, {"upr", Kw::Upr},
            {"ud", Kw::Ud}, {"b", Kw::Bold}, {"i", Kw::Italic}, {"ulnone", Kw::UlNone},
            {"strike", Kw::Strike}, {"striked", Kw::Strike}, {"v", Kw::Hidden}, {"deleted", Kw::Deleted},
            {"fs", Kw::Fs}, {"super", Kw::Super}, {"sub", Kw::Sub}, {"nosupersub", Kw::NoSuperSub},
            {"f", Kw::Font}, {"deff", Kw::DefaultFont}, {"cf", Kw::Cf}, {"plain", Kw::Plain}, {"pard", Kw::Pard},
            {"ql", Kw::Ql}, {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj}, {"li", Kw::Li}, {"ri", Kw::Ri},
            {"fi", Kw::Fi}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"tx", Kw::TabPosition}, {"tb", Kw::BarTab},
            {"footnote", Kw::Footnote}, {"chftn", Kw::NoteMark}, {"ftnalt", Kw::Endnote},
            {"field", Kw::TextDestination}, {"fldrslt", Kw::TextDestination}, {"fcharset", Kw::FontCharset},
            {"af", Kw::AssocFont}, {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl}, {"listtext", Kw::ListText},
            {"pntext", Kw::ListText}};
        for (const auto& [w, kw] : words)
            t[w] = {kw};
        // Words of the list and override tables, keeping which word they are in Keyword::list.
        const std::pair<const char*, ListWord> listWords[] = {
            {"listtable", ListWord::Table}, {"listoverridetable", ListWord::OverrideTable}, {"list", ListWord::List},
            {"listlevel", ListWord::Level}, {"levelnfc", ListWord::Format}, {"levelnfcn", ListWord::Format},
            {"levelstartat", ListWord::StartAt}, {"levelfollow", ListWord::Follow}, {"leveltext", ListWord::LevelText},
            {"listid", ListWord::ListId}, {"listoverride", ListWord::Override}, {"lfolevel", ListWord::OverrideLevel},
            {"listoverridestartat", ListWord::OverrideStartAt}};
        // Table and OverrideTable are the first two ListWord enumerators, so `<= OverrideTable`
        // marks just those two as Kw::ListTable, which isDestination counts. Every other list word
        // becomes Kw::ListWord.
        for (const auto& [w, word] : listWords)
            t[w] = {.kw = word <= ListWord::OverrideTable ? Kw::ListTable : Kw::ListWord, .list = word};
        // The numbers are TabStop::kind values; a word not here leaves the default 0 of
        // Keyword::tabKind.
        const std::pair<const char*, std::uint8_t> tabKinds[] = {{"tqc", 1}, {"tqr", 2}, {"tqdec", 3}};
        for (const auto& [w, kind] : tabKinds)
            t[w] = {.kw = Kw::TabKind, .tabKind = kind};
        // \tldot and \tlmdot give the same leader, 1.
        const std::pair<const char*, std::uint8_t> leaders[] = {
            {"tldot", 1}, {"tlmdot", 1}, {"tlhyph", 2}, {"tlul", 3}, {"tlth", 4}, {"tleq", 5}};
        for (const auto& [w, leader] : leaders)
            t[w] = {.kw = Kw::TabLeader, .leader = leader};
        // The Merge flags a cell word sets, read back from Keyword::merge.
        const std::pair<const char*, std::uint8_t> merges[] = {
            {"clmgf", MergeFirst}, {"clmrg", MergeNext}, {"clvmgf", MergeDownFirst}, {"clvmrg", MergeDown}};
        for (const auto& [w, merge] : merges)
            t[w] = {.kw = Kw::CellMerge, .merge = merge};
        // Note numbering, of footnotes (ftn) and endnotes (aftn), for the document or, with an
        // "s" before, the section: 1 2 3, a b c, A B C, i ii iii, I II III, * † ‡; the first
        // number; restarting at each section, or running on.
        const std::pair<const char*, NoteSetting> settings[] = {
            {"nar", {.what = NoteSetting::Style, .style = Numbering::Arabic}},
            {"nalc", {.what = NoteSetting::Style, .style = Numbering::LowerAlpha}},
            {"nauc", {.what = NoteSetting::Style, .style = Numbering::UpperAlpha}},
            {"nrlc", {.what = NoteSetting::Style, .style = Numbering::LowerRoman}},
            {"nruc", {.what = NoteSetting::Style, .style = Numbering::UpperRoman}},
            {"nchi", {.what = NoteSetting::Style, .style = Numbering::Symbols}},
            {"start", {.what = NoteSetting::Start}}, {"restart", {.what = NoteSetting::Restart, .restart = true}},
            {"rstcont", {.what = NoteSetting::Restart}}, {"rstpg", {.what = NoteSetting::Restart}}};
        // The 40 note-setting words are put together here: 2 kinds × 2 scopes × 10 suffixes. For
        // example, endnote false, section false and "nar" give "ftnnar", while endnote true,
        // section true and "nrlc" give "saftnnrlc".
        for (const bool endnote : {false, true}) {
            for (const bool section : {false, true}) {
                // The structured binding copies each pair, so writing endnote and section below
                // leaves the settings array as it was for the next pass.
                for (auto [suffix, setting] : settings) {
                    // emplace_back returns a reference to the string now held in the deque, and
                    // the table's key views that string, not a temporary.
                    const std::string& name = madeNames.emplace_back(std::string(section ? "s" : "")
                                                                     + (endnote ? "aftn" : "ftn") + suffix);
                    setting.endnote = endnote;
                    setting.section = section;
                    t[name] = {.kw = Kw::NoteSetting, .note = setting};
                }
            }
        }
        // Words that stand for a single character. The three space words all give a plain space.
        const std::pair<const char*, char16_t> chars[] = {
            {"emdash", 0x2014}, {"endash", 0x2013}, {"bullet", 0x2022}, {"lquote", 0x2018},
            {"rquote", 0x2019}, {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"emspace", u' '},
            {"enspace", u' '}, {"qmspace", u' '}};
        for (const auto& [w, ch] : chars)
            t[w] = {.kw = Kw::Char, .character = ch};
        // A picture (\shppict holds one for readers of pictures; \nonshppict, skipped, the same
        // for readers without), the kind of its data and its sizes.
        t["pict"] = {Kw::Pict};
        // \pict and \shppict are both destinations; \nonshppict was put among the skipped words
        // above.
        t["shppict"] = {Kw::ShpPict};
        using P = PictureWord;
        // Kind words carry the picture format. Size and scale words carry only which value they
        // set; the value itself comes from the word's parameter.
        const std::pair<const char*, PictureWord> pictureWords[] = {
            {"pngblip", {P::Kind, PictureKind::Png}}, {"jpegblip", {P::Kind, PictureKind::Jpeg}},
            {"wmetafile", {P::Kind, PictureKind::WindowsMetafile}}, {"emfblip", {P::Kind, PictureKind::EnhancedMetafile}},
            {"macpict", {P::Kind, PictureKind::MacPicture}}, {"pmmetafile", {P::Kind, PictureKind::Os2Metafile}},
            {"dibitmap", {P::Kind, PictureKind::Bitmap}}, {"wbitmap", {P::Kind, PictureKind::Bitmap}},
            {"svgblip", {P::Kind, PictureKind::Svg}},
            {"picw", {P::Width}}, {"pich", {P::Height}}, {"picwgoal", {P::GoalWidth}}, {"pichgoal", {P::GoalHeight}},
            {"picscalex", {P::ScaleX}}, {"picscaley", {P::ScaleY}}};
        // Designated initialisers leave every other field of Keyword at its default.
        for (const auto& [w, word] : pictureWords)
            t[w] = {.kw = Kw::PictWord, .picture = word};
        return t;
    }();
    return table;
}

} // namespace ui::rtf
