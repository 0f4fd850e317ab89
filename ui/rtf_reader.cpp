/*
 * Reads RTF bytes into a QTextDocument in a single pass. run sends braces, backslashes and plain
 * bytes to their handlers. Each group saves a copy of the character state, the paragraph state and
 * the destination, and restores it when it closes, so formatting set inside a group ends with that
 * group. Text bytes collect in m_pending, and flush writes them with the current format, which is
 * why every format change flushes first. The font table and the colour table are destinations of
 * their own; they fill m_fonts and m_colours, which charFormat reads later. Skipped destinations,
 * groups beyond kMaxDepth and \bin data are read past without output.
 */
#include "ui/rtf_reader.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Groups nested deeper than this are read to their closing brace but their content is dropped.
constexpr int kMaxDepth = 128;
// Control words longer than this are cut; the rest of their letters is still consumed.
constexpr int kMaxWordLength = 32;
// Numeric parameters are clamped to this magnitude.
constexpr std::int64_t kMaxParameter = 1'000'000'000;
// RTF sizes are given in half points: 24 is 12 pt.
constexpr int kDefaultHalfPoints = 24;
// Font names are cut to this many characters.
constexpr int kMaxNameLength = 128;
// Twips per pixel of the document (96 dpi).
constexpr double kTwipsPerPixel = 15.0;

// Bytes 0x80..0x9f of Windows-1252; the rest of the code page is Latin-1.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Bytes 0x80..0x9F are looked up in kCp1252High at byte - 0x80; every other byte keeps its value
// as the code point.
QChar fromCp1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0)
        return QChar(kCp1252High[byte - 0x80]);
    return QChar(byte);
}

// Where the current group's content goes: the document, nowhere, the font table or the colour
// table.
enum class Dest { Text, Skip, FontTable, ColourTable };

// Character formatting of one group; charFormat turns it into a QTextCharFormat at each flush.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int halfPoints = kDefaultHalfPoints;
    int colour = 0;      // index into the colour table; 0 and unknown entries: automatic
    int background = 0;  // likewise
    int font = -1;       // -1: the document's default font (\deff)
};

// Paragraph formatting in twips; blockFormat converts it at 15 twips per pixel.
struct ParaState {
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0;  // twips
    int right = 0;
    int firstLine = 0;
    int before = 0;
    int after = 0;
};

struct GroupState {
    CharState chr;
    ParaState para;
    Dest dest = Dest::Text;
    int ucSkip = 1;
};

// The meanings the reader knows. Several control words can share one; for example ul, uld, uldb
// and ulw all underline.
enum class Word {
    Unknown,
    // destinations
    FontTable,
    ColourTable,
    SkipDestination,
    // characters
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    FontSize,
    Colour,
    Background,
    Font,
    Plain,
    DefaultFont,
    // paragraphs
    Par,
    Line,
    Tab,
    Pard,
    AlignLeft,
    AlignCentre,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    // text
    Unicode,
    UnicodeSkip,
    Red,
    Green,
    Blue,
    Binary,
    Symbol,
};

// symbol is the character a Word::Symbol stands for; every other word leaves it 0.
struct WordInfo {
    Word word;
    char16_t symbol = 0;
};

// Built once, on first use. The keys are string_views into string literals, which live as long as
// the program.
const std::unordered_map<std::string_view, WordInfo>& wordTable() {
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        std::unordered_map<std::string_view, WordInfo> t{
            {"fonttbl", {Word::FontTable}},
            {"colortbl", {Word::ColourTable}},
            {"b", {Word::Bold}},
            {"i", {Word::Italic}},
            {"ul", {Word::Underline}},
            {"uld", {Word::Underline}},
            {"uldb", {Word::Underline}},
            {"ulw", {Word::Underline}},
            {"ulnone", {Word::UnderlineNone}},
            {"strike", {Word::Strike}},
            {"fs", {Word::FontSize}},
            {"cf", {Word::Colour}},
            {"cb", {Word::Background}},
            {"highlight", {Word::Background}},
            {"f", {Word::Font}},
            {"plain", {Word::Plain}},
            {"deff", {Word::DefaultFont}},
            {"par", {Word::Par}},
            {"sect", {Word::Par}},
            {"page", {Word::Par}},
            {"row", {Word::Par}},
            {"line", {Word::Line}},
            {"tab", {Word::Tab}},
            {"cell", {Word::Tab}},
            {"pard", {Word::Pard}},
            {"ql", {Word::AlignLeft}},
            {"qc", {Word::AlignCentre}},
            {"qr", {Word::AlignRight}},
            {"qj", {Word::AlignJustify}},
            {"li", {Word::LeftIndent}},
            {"ri", {Word::RightIndent}},
            {"fi", {Word::FirstIndent}},
            {"sb", {Word::SpaceBefore}},
            {"sa", {Word::SpaceAfter}},
            {"u", {Word::Unicode}},
            {"uc", {Word::UnicodeSkip}},
            {"red", {Word::Red}},
            {"green", {Word::Green}},
            {"blue", {Word::Blue}},
            {"bin", {Word::Binary}},
            {"emdash", {Word::Symbol, 0x2014}},
            {"endash", {Word::Symbol, 0x2013}},
            {"bullet", {Word::Symbol, 0x2022}},
            {"lquote", {Word::Symbol, 0x2018}},
            {"rquote", {Word::Symbol, 0x2019}},
            {"ldblquote", {Word::Symbol, 0x201C}},
            {"rdblquote", {Word::Symbol, 0x201D}},
            {"emspace", {Word::Symbol, 0x2003}},
            {"enspace", {Word::Symbol, 0x2002}},
            {"qmspace", {Word::Symbol, 0x2005}},
        };
        // Destinations whose content is not part of the text.
        for (std::string_view skipped : {"stylesheet",
                                         "info",
                                         "pict",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "footnote",
                                         "fldinst",
                                         "object",
                                         "objdata",
                                         "themedata",
                                         "colorschememapping",
                                         "latentstyles",
                                         "datastore",
                                         "xmlnstbl",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "generator",
                                         "pgdsctbl",
                                         "filetbl",
                                         "revtbl",
                                         "bkmkstart",
                                         "bkmkend",
                                         "nonshppict",
                                         "shp",
                                         "shpinst",
                                         "sp",
                                         "sn",
                                         "sv",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "xe",
                                         "tc",
                                         "txe",
                                         "private",
                                         "userprops",
                                         "docvar",
                                         "mmathPr",
                                         "fchars",
                                         "lchars",
                                         "template",
                                         "pn",
                                         "pntext",
                                         "falt",
                                         "panose",
                                         "wgrffmtfilter",
                                         "operator",
                                         "author",
                                         "title",
                                         "comment",
                                         "company"}) {
            // emplace leaves an existing key alone, so a word already in the list above would keep
            // its meaning.
            t.emplace(skipped, WordInfo{Word::SkipDestination});
        }
        return t;
    }();
    return table;
}

// Parses one RTF buffer into the document through a single cursor; readRtf creates one for each
// reading.
class Reader {
  public:
    // m_input is declared before m_pos and m_end, so it is initialised first and both pointers
    // point into this reader's own QByteArray.
    Reader(const QByteArray& input, QTextDocument& document)
        : m_input(input),
          m_pos(m_input.constData()),
          m_end(m_input.constData() + m_input.size()),
          m_cursor(&document) {}

    // Reading stops at the end of the input or once the outermost group closes; anything after
    // that is ignored.
    void run() {
        while (m_pos < m_end && !m_finished) {
            const char c = *m_pos++;
            switch (c) {
                case '{':
                    openGroup();
                    break;
                case '}':
                    closeGroup();
                    break;
                case '\\':
                    controlSequence();
                    break;
                default:
                    textByte(static_cast<unsigned char>(c));
                    break;
            }
        }
        // Pending text is written here, and the last block gets the paragraph format in force at
        // the end, because paragraph() only formats the blocks it closes.
        flush();
        m_cursor.setBlockFormat(blockFormat());
    }

  private:
    // Nothing is output inside groups beyond kMaxDepth or inside a skipped destination.
    bool ignoring() const { return m_overflow > 0 || m_state.dest == Dest::Skip; }

    void openGroup() {
        m_skipCount = 0;
        // Past kMaxDepth, each further brace only counts up m_overflow and nothing is pushed; the
        // matching closing braces count it down again.
        if (m_overflow > 0 || static_cast<int>(m_stack.size()) >= kMaxDepth) {
            ++m_overflow;
            return;
        }
        flush();
        m_stack.push_back(m_state);
    }

    void closeGroup() {
        m_skipCount = 0;
        if (m_overflow > 0) {
            --m_overflow;
            return;
        }
        // The closing group's text is written while its own format still applies, before the outer
        // state replaces it.
        flush();
        // A font table that ends without a final ';' still keeps its last font.
        if (m_state.dest == Dest::FontTable)
            commitFont();
        // The first '{' makes the stack size 1, so size 1 means the outermost group is closing. A
        // stray '}' with no group open (size 0) also ends the reading.
        if (m_stack.size() <= 1) {
            // The outermost group is closed; its state still formats the last paragraph.
            m_finished = true;
            return;
        }
        m_state = m_stack.back();
        m_stack.pop_back();
    }

    void controlSequence() {
        // A backslash at the very end of the input is dropped.
        if (m_pos >= m_end)
            return;
        // After a backslash, a letter starts a control word; any other character is a
        // one-character control symbol, consumed here.
        const char c = *m_pos;
        if (isLetter(c)) {
            controlWord();
            return;
        }
        ++m_pos;
        switch (c) {
            case '\\':
            case '{':
            case '}':
                textChar(QChar(QLatin1Char(c)));
                break;
            case '~':
                textChar(QChar(0x00A0));
                break;
            case '_':
                textChar(QChar(0x2011));
                break;
            case '*':
                // An ignorable destination: none of them carries text we show.
                if (m_overflow == 0)
                    m_state.dest = Dest::Skip;
                break;
            case '\'':
                hexEscape();
                break;
            // A backslash before a line break acts like \par.
            case '\n':
            case '\r':
                paragraph();
                break;
            default:
                // \- (optional hyphen), \| and other symbols: nothing to show.
                consumeSkippedChar();
                break;
        }
    }

    // \'hh gives one Windows-1252 byte from two hex digits; for example \'e4 is 14*16+4 = 228.
    void hexEscape() {
        int value = 0;
        for (int i = 0; i < 2; ++i) {
            const int digit = m_pos < m_end ? hexDigit(*m_pos) : -1;
            if (digit < 0)
                return;  // a truncated escape is dropped
            value = value * 16 + digit;
            ++m_pos;
        }
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        const QChar ch = fromCp1252(static_cast<unsigned char>(value));
        if (m_overflow > 0)
            return;
        // Hex bytes in the colour table or in a skipped destination are dropped.
        if (m_state.dest == Dest::FontTable) {
            appendFontName(ch);
        } else if (m_state.dest == Dest::Text) {
            m_pending += ch;
        }
    }

    void controlWord() {
        // Letters beyond kMaxWordLength are consumed but not stored, so an over-long word is
        // looked up by its first 32 letters only.
        char name[kMaxWordLength + 1];
        int length = 0;
        while (m_pos < m_end && isLetter(*m_pos)) {
            if (length < kMaxWordLength)
                name[length++] = *m_pos;
            ++m_pos;
        }
        bool hasParameter = false;
        std::int64_t parameter = 0;
        bool negative = false;
        // A '-' is taken as a sign only right before a digit; otherwise it is left to be read as
        // text.
        if (m_pos + 1 < m_end && *m_pos == '-' && isDigit(m_pos[1])) {
            negative = true;
            ++m_pos;
        }
        while (m_pos < m_end && isDigit(*m_pos)) {
            hasParameter = true;
            // Clamping at every step keeps the value bounded: \fs99999999999 reads as 1000000000,
            // and parameter*10 never goes past the int64 range.
            parameter = std::min<std::int64_t>(parameter * 10 + (*m_pos - '0'), kMaxParameter);
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        // A single space after a control word is its delimiter, not text.
        if (m_pos < m_end && *m_pos == ' ')
            ++m_pos;

        const auto& table = wordTable();
        const auto found = table.find(std::string_view(name, length));
        const WordInfo info = found == table.end() ? WordInfo{Word::Unknown} : found->second;
        // This fits in int because the parameter's magnitude is at most kMaxParameter.
        const int value = static_cast<int>(parameter);
        // \bin is handled before the ignore check, since its bytes have to be passed over even in
        // a skipped destination. A negative count skips nothing; a count past the input stops at
        // its end.
        if (info.word == Word::Binary) {
            // Raw bytes follow; they may contain braces and must not be parsed.
            const std::int64_t skip = std::clamp<std::int64_t>(parameter, 0, m_end - m_pos);
            m_pos += skip;
            return;
        }
        if (ignoring())
            return;
        // In the colour table only \red, \green and \blue matter.
        if (m_state.dest == Dest::ColourTable) {
            colourTableWord(info.word, value);
            return;
        }
        // In the font table, \fN closes the font entry before it and starts font N. A skippable
        // word such as \panose drops the rest of its group.
        if (m_state.dest == Dest::FontTable) {
            if (info.word == Word::Font) {
                commitFont();
                m_fontNumber = value;
            } else if (info.word == Word::SkipDestination) {
                m_state.dest = Dest::Skip;
            }
            return;
        }
        textWord(info, hasParameter, value);
    }

    void textWord(const WordInfo& info, bool hasParameter, int value) {
        // A toggle with no parameter, or with a nonzero one, switches on: \b and \b1 turn bold on,
        // \b0 turns it off.
        const bool on = !hasParameter || value != 0;
        switch (info.word) {
            case Word::FontTable:
                flush();
                m_state.dest = Dest::FontTable;
                m_fontNumber = -1;
                m_fontName.clear();
                break;
            case Word::ColourTable:
                // A new colour table starts empty. Fonts read earlier are kept, since the font
                // table case never clears m_fonts.
                flush();
                m_state.dest = Dest::ColourTable;
                m_colours.clear();
                m_colourStarted = false;
                break;
            case Word::SkipDestination:
                flush();
                m_state.dest = Dest::Skip;
                break;
            case Word::Bold:
                changeChar([&](CharState& s) { s.bold = on; });
                break;
            case Word::Italic:
                changeChar([&](CharState& s) { s.italic = on; });
                break;
            case Word::Underline:
                changeChar([&](CharState& s) { s.underline = on; });
                break;
            case Word::UnderlineNone:
                changeChar([&](CharState& s) { s.underline = false; });
                break;
            case Word::Strike:
                changeChar([&](CharState& s) { s.strike = on; });
                break;
            case Word::FontSize:
                changeChar([&](CharState& s) {
                    // \fs without a number returns to 12 pt. \fs1 becomes 2 half points, and
                    // \fs1000 becomes 400 (200 pt).
                    s.halfPoints = hasParameter ? std::clamp(value, 2, 400) : kDefaultHalfPoints;
                });
                break;
            case Word::Colour:
                changeChar([&](CharState& s) { s.colour = value; });
                break;
            case Word::Background:
                changeChar([&](CharState& s) { s.background = value; });
                break;
            case Word::Font:
                changeChar([&](CharState& s) { s.font = value; });
                break;
            case Word::Plain:
                // \plain restores every character default, including font -1, so the default font
                // applies again.
                changeChar([](CharState& s) { s = CharState{}; });
                break;
            case Word::DefaultFont:
                // \deff only sets which font number stands in for font -1; charFormat reads it at
                // every flush.
                m_defaultFont = value;
                break;
            case Word::Par:
                paragraph();
                break;
            case Word::Line:
                textChar(QChar(QChar::LineSeparator));
                break;
            case Word::Tab:
                textChar(QLatin1Char('\t'));
                break;
            case Word::Pard:
                // \pard resets paragraph formatting only; character formatting stays as it is.
                m_state.para = ParaState{};
                break;
            case Word::AlignLeft:
                m_state.para.alignment = Qt::AlignLeft;
                break;
            case Word::AlignCentre:
                m_state.para.alignment = Qt::AlignHCenter;
                break;
            case Word::AlignRight:
                m_state.para.alignment = Qt::AlignRight;
                break;
            case Word::AlignJustify:
                m_state.para.alignment = Qt::AlignJustify;
                break;
            case Word::LeftIndent:
                m_state.para.left = clampTwips(value, 0);
                break;
            case Word::RightIndent:
                m_state.para.right = clampTwips(value, 0);
                break;
            case Word::FirstIndent:
                // Only the first-line indent may be negative, which allows hanging indents down to
                // -kMaxTwips.
                m_state.para.firstLine = clampTwips(value, -kMaxTwips);
                break;
            case Word::SpaceBefore:
                m_state.para.before = clampTwips(value, 0);
                break;
            case Word::SpaceAfter:
                m_state.para.after = clampTwips(value, 0);
                break;
            case Word::Unicode:
                unicodeChar(value);
                break;
            case Word::UnicodeSkip:
                m_state.ucSkip = std::clamp(value, 0, 255);
                break;
            case Word::Symbol:
                textChar(QChar(info.symbol));
                break;
            case Word::Red:
            case Word::Green:
            case Word::Blue:
            case Word::Binary:
            case Word::Unknown:
                consumeSkippedChar();
                break;
        }
    }

    void colourTableWord(Word word, int value) {
        // Each component is clamped to 0..255. Any other word in the table is ignored and does not
        // mark the entry as started.
        const int component = std::clamp(value, 0, 255);
        switch (word) {
            case Word::Red:
                m_colour.setRed(component);
                break;
            case Word::Green:
                m_colour.setGreen(component);
                break;
            case Word::Blue:
                m_colour.setBlue(component);
                break;
            default:
                return;
        }
        m_colourStarted = true;
    }

    // At most 31680 / 15 = 2112 pixels.
    static constexpr int kMaxTwips = 31680;  // 22 inches
    static int clampTwips(int value, int low) { return std::clamp(value, low, kMaxTwips); }

    template <class Change>
    void changeChar(Change change) {
        flush();
        change(m_state.chr);
    }

    void unicodeChar(int value) {
        if (value < 0)
            value += 65536;
        QString text;
        // Zero adds no text but still starts the substitute skip. Values above 0x10FFFF, or still
        // negative after the correction, give U+FFFD.
        if (value > 0 && value <= 0xFFFF) {
            text = QChar(static_cast<char16_t>(value));
        } else if (value > 0xFFFF && value <= 0x10FFFF) {
            const char32_t codePoint = static_cast<char32_t>(value);
            text = QString::fromUcs4(&codePoint, 1);
        } else if (value != 0) {
            text = QChar(QChar::ReplacementCharacter);
        }
        if (m_state.dest == Dest::Text) {
            m_pending += text;
        } else if (m_state.dest == Dest::FontTable) {
            for (QChar ch : text) appendFontName(ch);
        }
        // The substitute characters for readers without Unicode follow; skip them.
        m_skipCount = m_state.ucSkip;
    }

    // A control word or symbol that stands in for one of the skipped substitute characters.
    void consumeSkippedChar() {
        if (m_skipCount > 0)
            --m_skipCount;
    }

    // Control symbols, \tab, \line and the symbol words pass through here; they count against the
    // substitute run before any check of the destination.
    void textChar(QChar ch) {
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        if (ignoring())
            return;
        if (m_state.dest == Dest::FontTable) {
            appendFontName(ch);
        } else if (m_state.dest == Dest::Text) {
            m_pending += ch;
        }
    }

    void textByte(unsigned char byte) {
        // Line breaks and zero bytes in the source are not text in RTF, and they do not count as
        // substitute characters either.
        if (byte == '\r' || byte == '\n' || byte == 0)
            return;
        if (m_skipCount > 0) {
            --m_skipCount;
            return;
        }
        if (ignoring())
            return;
        switch (m_state.dest) {
            case Dest::Text:
                // Any other byte below 0x20 is dropped.
                if (byte == '\t') {
                    m_pending += QLatin1Char('\t');
                } else if (byte >= 0x20) {
                    m_pending += fromCp1252(byte);
                }
                break;
            case Dest::FontTable:
                // ';' closes a font entry; its number comes from the \f before it.
                if (byte == ';') {
                    commitFont();
                } else if (byte >= 0x20) {
                    appendFontName(fromCp1252(byte));
                }
                break;
            case Dest::ColourTable:
                // ';' closes a colour entry. An entry without components becomes an invalid
                // colour, meaning automatic, and the next entry starts from black. For example,
                // {\colortbl;\red255\green0\blue0;} makes entry 0 automatic and entry 1 red.
                if (byte == ';') {
                    m_colours.push_back(m_colourStarted ? m_colour : QColor());
                    m_colour = QColor(0, 0, 0);
                    m_colourStarted = false;
                }
                break;
            case Dest::Skip:
                break;
        }
    }

    void appendFontName(QChar ch) {
        // Characters past kMaxNameLength are dropped.
        if (m_fontName.size() < kMaxNameLength)
            m_fontName += ch;
    }

    void commitFont() {
        // A name with no number before it (no \f yet), or one that is empty after trimming, is
        // dropped. A later entry with the same number replaces the earlier one.
        const QString name = m_fontName.trimmed();
        if (m_fontNumber >= 0 && !name.isEmpty())
            m_fonts[m_fontNumber] = name;
        m_fontName.clear();
    }

    void paragraph() {
        // Paragraph marks outside the document text are ignored.
        if (ignoring() || m_state.dest != Dest::Text)
            return;
        flush();
        // The block being ended and the new block both take the paragraph state now in force, so
        // formatting set before a \par applies to the paragraph that \par ends.
        m_cursor.setBlockFormat(blockFormat());
        m_cursor.insertBlock(blockFormat(), charFormat());
    }

    QColor tableColour(int index) const {
        // Index 0 means automatic and is never looked up. An index out of range, or an entry that
        // had no components, gives an invalid colour, and charFormat then leaves that colour
        // unset.
        if (index <= 0 || index >= static_cast<int>(m_colours.size()))
            return {};
        return m_colours[static_cast<std::size_t>(index)];
    }

    QTextCharFormat charFormat() const {
        const CharState& s = m_state.chr;
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        // Half points to points: 24 gives 12 pt, and 3 gives 1.5.
        format.setFontPointSize(s.halfPoints / 2.0);
        if (const QColor c = tableColour(s.colour); c.isValid())
            format.setForeground(c);
        if (const QColor c = tableColour(s.background); c.isValid())
            format.setBackground(c);
        // A font number missing from the table leaves the family unset, so the document's own font
        // applies.
        const auto font = m_fonts.find(s.font >= 0 ? s.font : m_defaultFont);
        if (font != m_fonts.end())
            format.setFontFamilies(QStringList{font->second});
        return format;
    }

    QTextBlockFormat blockFormat() const {
        const ParaState& p = m_state.para;
        QTextBlockFormat format;
        format.setAlignment(p.alignment);
        // Twips to pixels at 96 dpi: \li720 gives a 48-pixel margin.
        format.setLeftMargin(p.left / kTwipsPerPixel);
        format.setRightMargin(p.right / kTwipsPerPixel);
        format.setTextIndent(p.firstLine / kTwipsPerPixel);
        format.setTopMargin(p.before / kTwipsPerPixel);
        format.setBottomMargin(p.after / kTwipsPerPixel);
        return format;
    }

    // Writes the text collected so far with the current character format.
    void flush() {
        if (m_pending.isEmpty())
            return;
        // A \u pair may encode a surrogate pair; a lone half is replaced.
        for (qsizetype i = 0; i < m_pending.size(); ++i) {
            const QChar ch = m_pending.at(i);
            if (ch.isHighSurrogate() && i + 1 < m_pending.size() &&
                m_pending.at(i + 1).isLowSurrogate()) {
                ++i;
            } else if (ch.isSurrogate()) {
                m_pending[i] = QChar(QChar::ReplacementCharacter);
            }
        }
        m_cursor.insertText(m_pending, charFormat());
        m_pending.clear();
    }

    // Only ASCII letters and digits count, whatever the locale.
    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    // -1 means not a hex digit.
    static int hexDigit(char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    const QByteArray m_input;
    const char* m_pos;
    const char* m_end;
    QTextCursor m_cursor;
    GroupState m_state;
    std::vector<GroupState> m_stack;
    // The number of groups open beyond kMaxDepth, which have no stack entry.
    int m_overflow = 0;
    bool m_finished = false;
    int m_skipCount = 0;
    // Text collected since the last flush, all in the current character format.
    QString m_pending;

    // Font number to family name, filled from the font table.
    std::map<int, QString> m_fonts;
    int m_defaultFont = 0;
    // The number of the font entry being read; -1 before the first \f in the table.
    int m_fontNumber = -1;
    QString m_fontName;

    // Colour table entries in order; index 0 is conventionally automatic.
    std::vector<QColor> m_colours;
    // The entry being read; it starts from black.
    QColor m_colour{0, 0, 0};
    bool m_colourStarted = false;
};

// Only spaces, tabs and line breaks may come before "{\rtf"; anything else in front, a byte-order
// mark included, means the data is not RTF.
bool looksLikeRtf(const QByteArray& data) {
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t')) {
        ++i;
    }
    // Near the end, mid returns fewer than 5 bytes, so input that is too short never matches.
    return data.mid(i, 5) == "{\\rtf";
}

}  // namespace

// Returns false and leaves the document untouched when the data does not start like RTF. Otherwise
// the document is cleared and rebuilt with undo turned off, so the reading adds no undo steps, and
// true is returned even for malformed RTF.
bool readRtf(const QByteArray& rtf, QTextDocument& document) {
    if (!looksLikeRtf(rtf))
        return false;
    // This is the same '{' that looksLikeRtf found after the leading whitespace, so the reader
    // starts at the outermost brace.
    const qsizetype start = rtf.indexOf('{');
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    document.clear();
    Reader reader(rtf.mid(start), document);
    reader.run();
    document.setUndoRedoEnabled(undo);
    return true;
}
