#include "uFreeReporter.h"

#include "core/ReplacingFile.h"
#include "core/TextEncoding.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

const char* const MsgNoClosingBracket = "Can't find a closing bracket \"}\". Check template!";
const char* const MsgEndWithoutFor = "There is not corresponding {for} tag for a founded {end} tag.\rCheck template!";
const char* const MsgForWithoutEnd = "Can't find a closing {end} for a {for} tag.\rCheck template!";
const char* const MsgIfWithoutEndIf = "EndIf non trovato\rCheck template :)";
const char* const MsgEndIfWithoutIf = "If non trovato\rCheck template :)";

struct TagKind {
    TPieceKind kind;
    QString arg;
};

// Keywords match in any case; arguments keep the author's case.
TagKind ClassifyTag(const QString& text)
{
    const auto startsWith = [&text](const char* word) { return text.startsWith(QLatin1String(word), Qt::CaseInsensitive); };
    const auto is = [&text](const char* word) { return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; };
    if (text.size() > 3 && startsWith("for") && text[3].unicode() <= 32)
        return {TPieceKind::pkFor, text.mid(4).trimmed()};
    if (is("end"))
        return {TPieceKind::pkEnd, {}};
    if (startsWith("if "))
        return {TPieceKind::pkIf, text.mid(3).trimmed()};
    if (is("endif"))
        return {TPieceKind::pkEndIf, {}};
    if (startsWith("func "))
        return {TPieceKind::pkFunc, text.mid(5).trimmed()};
    return {TPieceKind::pkValue, text};
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool EndsControlWord(char c)
{
    return c == ' ' || c == '\\' || c == '{' || c == '}' || static_cast<unsigned char>(c) < 32;
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// An RTF control word as a reader takes it: letters, an optional signed number, and the blank that
// may end it.
struct ControlWord {
    QByteArrayView name;
    std::optional<int> number;
    qsizetype end; // past the word and its blank
};

// text[at] is a backslash followed by a letter.
ControlWord ReadControlWord(QByteArrayView text, qsizetype at)
{
    const qsizetype n = text.size();
    qsizetype i = at + 1;
    while (i < n && IsLetter(text[i]))
        ++i;
    ControlWord word{text.sliced(at + 1, i - at - 1), std::nullopt, i};
    const bool negative = i < n && text[i] == '-';
    qsizetype digit = negative ? i + 1 : i;
    if (digit < n && IsDigit(text[digit])) {
        qint64 value = 0; // capped: a number this large means nothing in RTF anyway
        for (; digit < n && IsDigit(text[digit]); ++digit)
            value = std::min<qint64>(value * 10 + (text[digit] - '0'), 1'000'000);
        word.number = int(negative ? -value : value);
        i = digit;
    }
    word.end = i < n && text[i] == ' ' ? i + 1 : i;
    return word;
}

// How many fallback characters follow a \uN: the last \ucN of the group, else of the enclosing one,
// else 1.
class UnicodeFallbacks {
public:
    explicit UnicodeFallbacks(int count = 1) : m_count(count) {}
    int count() const { return m_count; }

    void open() { m_outer.push_back(m_count); }
    void close()
    {
        if (!m_outer.empty()) {
            m_count = m_outer.back();
            m_outer.pop_back();
        }
    }
    void take(const ControlWord& word)
    {
        if (word.name == "uc" && word.number)
            m_count = std::max(0, *word.number);
    }

    // Follows the groups and the \ucN words of literal RTF text; escaped braces open no group.
    void follow(QByteArrayView text)
    {
        for (qsizetype i = 0; i < text.size();) {
            const char c = text[i];
            if (c == '{') {
                open();
                ++i;
            } else if (c == '}') {
                close();
                ++i;
            } else if (c == '\\' && i + 1 < text.size() && IsLetter(text[i + 1])) {
                const ControlWord word = ReadControlWord(text, i);
                take(word);
                i = word.end;
            } else {
                i += c == '\\' ? 2 : 1;
            }
        }
    }

private:
    int m_count;
    std::vector<int> m_outer;
};

// The position after the fallback of a \uN that ends at `from`: `count` characters, where an escape
// or a control word counts as one, line breaks count as none and a brace ends the fallback.
qsizetype SkipFallback(QByteArrayView text, qsizetype from, int count)
{
    const qsizetype n = text.size();
    qsizetype i = from;
    while (count > 0 && i < n && text[i] != '{' && text[i] != '}') {
        const char c = text[i];
        if (c == '\\' && i + 1 < n && IsLetter(text[i + 1])) {
            i = ReadControlWord(text, i).end;
        } else if (c == '\\') {
            i = std::min(i + (i + 1 < n && text[i + 1] == '\'' ? 4 : 2), n);
        } else {
            ++i;
            if (static_cast<unsigned char>(c) < 32)
                continue;
        }
        --count;
    }
    return i;
}

// escape: a value for the reader. Otherwise RTF that the program built: only what is not ASCII is
// encoded, so that it reaches the reader whatever the document's code page.
QByteArray RtfText(const QString& s, bool escape)
{
    static const char Hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        if (u < 0x80 && (!escape || (u >= 0x20 && u < 0x7F && u != '\\' && u != '{' && u != '}'))) {
            out.append(char(u));
            continue;
        }
        switch (u) {
        case '\\':
        case '{':
        case '}':
            out.append('\\').append(char(u));
            continue;
        case '\r':
            if (i + 1 < s.size() && s[i + 1] == QLatin1Char('\n'))
                ++i;
            [[fallthrough]];
        case '\n':
            out.append("\\line ");
            continue;
        case '\t':
            out.append("\\tab ");
            continue;
        default:
            break;
        }
        if (const std::optional<char> b = TextEncoding::windows1252Byte(s[i]))
            out.append("\\'").append(Hex[static_cast<unsigned char>(*b) >> 4]).append(Hex[*b & 15]);
        else // RTF's \u takes a signed 16-bit number; surrogate pairs go as two
            out.append("\\u").append(QByteArray::number(int(qint16(u)))).append('?');
    }
    return out;
}

} // namespace

// The output file, written through a buffer: templates are cut into many small pieces. It takes
// the place of an older file of its name only once complete, so a failure or a kill halfway keeps
// the old one whole.
class TFreeReporter::Output {
public:
    explicit Output(const QString& fileName) : m_file(fileName), m_buffer(new char[Capacity])
    {
        if (!m_file.open())
            throw std::runtime_error(
                QStringLiteral("Impossibile creare il file \"%1\": %2.").arg(fileName, m_file.error()).toStdString());
    }

    void write(const char* data, qsizetype size)
    {
        if (m_used + size > Capacity)
            flush();
        if (size >= Capacity) {
            writeThrough(data, size);
            return;
        }
        std::memcpy(m_buffer.get() + m_used, data, size_t(size));
        m_used += size;
    }
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }

    void close()
    {
        flush();
        if (!m_file.commit())
            failed();
    }

private:
    static constexpr qsizetype Capacity = 256 * 1024;

    void flush()
    {
        const qsizetype used = m_used;
        m_used = 0;
        writeThrough(m_buffer.get(), used);
    }
    void writeThrough(const char* data, qsizetype size)
    {
        if (size > 0 && !m_file.write(data, size))
            failed();
    }
    [[noreturn]] void failed() const
    {
        throw std::runtime_error(
            QStringLiteral("Impossibile scrivere il file \"%1\": %2.").arg(m_file.fileName(), m_file.error()).toStdString());
    }

    ReplacingFile m_file;
    std::unique_ptr<char[]> m_buffer;
    qsizetype m_used = 0;
};

TFreeReporter::~TFreeReporter() = default;

bool TFreeReporter::RenderToFile(const QString& templateFile, const QString& outputFile, QString& errorText)
{
    if (!QFileInfo(templateFile).isFile())
        return false;
    if (m_mode == TMode::Unset) {
        const QString ext = templateFile.right(4).toLower();
        m_mode = ext == QLatin1String(".rtf") || ext == QLatin1String(".doc") ? TMode::Rtf : TMode::Plain;
    }
    StartRun();
    struct DropPieces {
        std::vector<TPiece>& pieces;
        ~DropPieces() { pieces.clear(); }
    } dropPieces{m_pieces};

    ParseTemplate(templateFile);
    try {
        Output out(outputFile);
        RenderPieces(0, int(m_pieces.size()) - 1, out);
        out.close();
        return true;
    } catch (const std::exception& e) {
        errorText = QString::fromUtf8(e.what());
        return false;
    }
}

void TFreeReporter::ParseTemplate(const QString& fileName)
{
    m_pieces.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()).toStdString());
    m_text.resize(file.size());
    if (file.read(m_text.data(), m_text.size()) != m_text.size())
        throw std::runtime_error(
            QStringLiteral("Error reading file \"%1\". %2").arg(fileName, file.errorString()).toStdString());

    m_pieces.push_back({});
    UnicodeFallbacks fallbacks;
    qsizetype textFrom = 0; // the literal text before the next tag, the formatting moved out of the last one included
    qsizetype pos = 0;
    while (pos < m_text.size()) {
        const qsizetype start = FindDelimiter(pos, '{');
        if (start < 0)
            break;
        if (m_mode == TMode::Rtf)
            fallbacks.follow(QByteArrayView(m_text).sliced(textFrom, start - textFrom));
        FoundTag tag = ReadTag(start, fallbacks.count());
        m_pieces.push_back({tag.start, 0, tag.kind, std::move(tag.arg), -1, fallbacks.count()});
        if (tag.textStart < m_text.size())
            m_pieces.push_back({tag.textStart, 0, TPieceKind::pkText, {}, -1});
        textFrom = tag.textStart;
        pos = tag.searchFrom;
    }
    for (size_t i = 0; i < m_pieces.size(); ++i)
        m_pieces[i].Length = (i + 1 < m_pieces.size() ? m_pieces[i + 1].Position : m_text.size()) - m_pieces[i].Position;

    PairBlocks(TPieceKind::pkFor, TPieceKind::pkEnd, MsgEndWithoutFor, MsgForWithoutEnd);
    PairBlocks(TPieceKind::pkIf, TPieceKind::pkEndIf, MsgEndIfWithoutIf, MsgIfWithoutEndIf);
    CheckNesting();
}

TFreeReporter::FoundTag TFreeReporter::ReadTag(qsizetype start, int unicodeSkip)
{
    const qsizetype close = FindDelimiter(start + 2, '}');
    if (close < 0)
        throw TReporterException(QString::fromLatin1(MsgNoClosingBracket));

    const qsizetype end = close + 2;
    qsizetype textStart = end;
    const QByteArrayView tagText(m_text.constData() + start + 2, close - start - 2);
    QString plain;
    if (m_mode == TMode::Rtf) {
        const RtfTagParts parts = SplitRtfTag(tagText, unicodeSkip);
        plain = parts.plain;
        // The formatting becomes literal text after the tag: it is moved to the end of the tag's
        // bytes, where the next text piece begins. The search goes on after the original "\}", so
        // braces among the formatting never start a tag.
        if (!parts.control.isEmpty()) {
            textStart = end - parts.control.size();
            std::memcpy(m_text.data() + textStart, parts.control.constData(), size_t(parts.control.size()));
        }
    } else {
        plain = QString::fromUtf8(tagText);
    }
    TagKind kind = ClassifyTag(plain);
    return FoundTag{start, textStart, end, kind.kind, std::move(kind.arg)};
}

// In RTF "\\" is an escaped backslash, so "\\{" opens a group and is no tag: a delimiter counts only
// after an even run of backslashes. A plain template has no escapes.
qsizetype TFreeReporter::FindDelimiter(qsizetype from, char brace) const
{
    const char needle[2] = {'\\', brace};
    for (qsizetype i = m_text.indexOf(QByteArrayView(needle, 2), from); i >= 0;
         i = m_text.indexOf(QByteArrayView(needle, 2), i + 1)) {
        if (m_mode != TMode::Rtf)
            return i;
        qsizetype run = 0;
        while (i - run - 1 >= 0 && m_text[i - run - 1] == '\\')
            ++run;
        if (run % 2 == 0)
            return i;
    }
    return -1;
}

// Each closing piece pairs with the nearest unpaired opening piece before it.
void TFreeReporter::PairBlocks(TPieceKind open, TPieceKind close, const char* noOpen, const char* noClose)
{
    std::vector<int> unpaired;
    for (int i = 0; i < int(m_pieces.size()); ++i) {
        if (m_pieces[size_t(i)].Kind == open) {
            unpaired.push_back(i);
        } else if (m_pieces[size_t(i)].Kind == close) {
            if (unpaired.empty())
                throw TReporterException(QString::fromLatin1(noOpen));
            m_pieces[size_t(i)].Match = unpaired.back();
            m_pieces[size_t(unpaired.back())].Match = i;
            unpaired.pop_back();
        }
    }
    if (!unpaired.empty())
        throw TReporterException(QString::fromLatin1(noClose));
}

// A for block and an if block that cross each other cannot be rendered sensibly: the inner block is
// reported as not closed.
void TFreeReporter::CheckNesting() const
{
    std::vector<int> open;
    for (int i = 0; i < int(m_pieces.size()); ++i) {
        const TPiece& piece = m_pieces[size_t(i)];
        if (piece.Kind == TPieceKind::pkFor || piece.Kind == TPieceKind::pkIf) {
            open.push_back(i);
        } else if (piece.Kind == TPieceKind::pkEnd || piece.Kind == TPieceKind::pkEndIf) {
            if (open.back() != piece.Match)
                throw TReporterException(QString::fromLatin1(
                    m_pieces[size_t(open.back())].Kind == TPieceKind::pkFor ? MsgForWithoutEnd : MsgIfWithoutEndIf));
            open.pop_back();
        }
    }
}

TFreeReporter::RtfTagParts TFreeReporter::SplitRtfTag(QByteArrayView tagText, int unicodeSkip)
{
    RtfTagParts parts;
    QByteArray typed; // Windows-1252 text not yet added to the plain part
    UnicodeFallbacks fallbacks(unicodeSkip);
    bool wordOpen = false; // the control part ends with a control word that nothing ends yet
    const auto appendControl = [&](QByteArrayView bytes, bool open) {
        parts.control.append(bytes);
        wordOpen = open;
    };
    const qsizetype n = tagText.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = tagText[i];
        if (static_cast<unsigned char>(c) < 32 || c == '{' || c == '}') {
            if (c == '{')
                fallbacks.open();
            else if (c == '}')
                fallbacks.close();
            appendControl(QByteArrayView(&c, 1), false);
            ++i;
        } else if (c == '\\' && i + 1 < n && tagText[i + 1] == '\'') {
            // An escaped character (a non-breaking space, a curly quote, an accented letter) belongs
            // to the text; an incomplete or malformed escape is dropped.
            const int high = i + 2 < n ? HexDigit(tagText[i + 2]) : -1;
            const int low = i + 3 < n ? HexDigit(tagText[i + 3]) : -1;
            if (high >= 0 && low >= 0)
                typed.append(char(high * 16 + low));
            i = std::min(i + 4, n);
        } else if (c == '\\') {
            if (i + 1 < n && IsLetter(tagText[i + 1])) {
                const ControlWord word = ReadControlWord(tagText, i);
                if (word.name == "u" && word.number) {
                    // A UTF-16 unit as a signed 16-bit number; characters beyond it come as two (a
                    // surrogate pair).
                    const int unit = *word.number;
                    if (unit >= -32768 && unit <= 0xFFFF) {
                        parts.plain += TextEncoding::fromWindows1252(typed);
                        typed.clear();
                        parts.plain.append(QChar(char16_t(unit < 0 ? unit + 65536 : unit)));
                    }
                    i = SkipFallback(tagText, word.end, fallbacks.count());
                    continue;
                }
                fallbacks.take(word);
            }
            qsizetype j = i + 1;
            while (j < n && !EndsControlWord(tagText[j]))
                ++j;
            if (j == n || tagText[j] == '\\' || static_cast<unsigned char>(tagText[j]) < 32) {
                appendControl(tagText.sliced(i, j - i), true);
                i = j;
            } else {
                appendControl(tagText.sliced(i, j - i + 1), false);
                i = j + 1;
            }
        } else {
            typed.append(c);
            ++i;
        }
    }
    // Written before the text that follows the tag: a blank keeps that text out of the word.
    if (wordOpen)
        parts.control.append(' ');
    parts.plain += TextEncoding::fromWindows1252(typed);
    return parts;
}

QByteArray TFreeReporter::EscapeRtf(const QString& s)
{
    return RtfText(s, true);
}

// A block is a frame of its own: rendering it repeats from its first piece until its closing piece's
// hook says it is finished, then the enclosing frame goes on after that closing piece. Frames are kept
// in a list rather than on the call stack, so a deeply nested template cannot exhaust the stack.
void TFreeReporter::RenderPieces(int from, int to, Output& out)
{
    struct Frame {
        int from;
        int to;
    };
    std::vector<Frame> frames{{from, to}};
    int i = from;
    auto leaveBlock = [&] {
        const int opening = frames.back().from - 1;
        frames.pop_back();
        if (!frames.empty())
            i = m_pieces[size_t(opening)].Match + 1;
        return !frames.empty();
    };

    while (true) {
        if (i > frames.back().to) {
            if (!leaveBlock())
                return;
            continue;
        }
        const TPiece& piece = m_pieces[size_t(i)];
        switch (piece.Kind) {
        case TPieceKind::pkText:
            out.write(m_text.constData() + piece.Position, piece.Length);
            ++i;
            break;
        case TPieceKind::pkFor:
        case TPieceKind::pkIf: {
            const auto& hook = piece.Kind == TPieceKind::pkFor ? OnForTag : OnIfTag;
            if (hook && hook(piece.Arg)) {
                frames.push_back({i + 1, piece.Match});
                ++i;
            } else {
                i = piece.Match + 1;
            }
            break;
        }
        case TPieceKind::pkValue:
            WriteValue(GetTagValue(piece.Arg), piece.UnicodeSkip, out);
            ++i;
            break;
        case TPieceKind::pkFunc:
            if (OnFuncTag)
                WriteValue(OnFuncTag(piece.Arg), piece.UnicodeSkip, out);
            ++i;
            break;
        case TPieceKind::pkEnd:
        case TPieceKind::pkEndIf: {
            const auto& hook = piece.Kind == TPieceKind::pkEnd ? OnEndTag : OnEndIfTag;
            if (!hook || hook()) {
                if (!leaveBlock())
                    return;
            } else {
                i = frames.back().from;
            }
            break;
        }
        }
    }
}

void TFreeReporter::WriteValue(const TagValue& value, int unicodeSkip, Output& out) const
{
    if (value.text.isEmpty())
        return;
    if (m_mode != TMode::Rtf) {
        out.write(value.text.toUtf8());
        return;
    }
    // Characters beyond Windows-1252 go as \uN with one fallback; where the document asks readers
    // to skip another count, the value asks for one and gives the document's count back after it.
    const bool fallbackCountChanges = unicodeSkip != 1 && !TextEncoding::toWindows1252(value.text);
    if (fallbackCountChanges)
        out.write("\\uc1 ", 5);
    out.write(RtfText(value.text, !value.rtf));
    if (fallbackCountChanges)
        out.write("\\uc" + QByteArray::number(unicodeSkip) + ' ');
}
