#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

// A template the parser cannot accept; the message is shown to the user as it is.
class TReporterException : public std::runtime_error {
public:
    explicit TReporterException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What a value or func tag is replaced by. Text is escaped for the output's format; only RTF that the
// program builds itself (the tables of listings and documents) sets rtf and is written as it is.
struct TagValue {
    QString text;
    bool rtf = false;
};

enum class TPieceKind : quint8 { pkText, pkFor, pkEnd, pkValue, pkIf, pkEndIf, pkFunc };

// One piece of a template: literal text or a tag.
struct TPiece {
    qsizetype Position = 0; // 0-based offset of the piece's first byte in the template text
    qsizetype Length = 0;   // bytes up to the next piece (to the end of the text for the last one)
    TPieceKind Kind = TPieceKind::pkText;
    QString Arg;            // the tag's argument; empty for text, end and endif
    int Match = -1;         // index of the paired piece: for <-> end, if <-> endif
    int UnicodeSkip = 1;    // RTF: the fallback characters a reader skips after \uN where the tag stands (\ucN)
};

// The template engine without data: reads a template, cuts it into text and tags and writes the text,
// asking the descendant for values and the hooks what to do at block tags.
//
// Templates are RTF documents (the tag braces escaped by the word processor as \{ and \}) or plain text
// files in which the author types \{ and \}. The engine works on the template's bytes; values come as
// text and are written escaped for RTF, or as UTF-8 into plain text.
class TFreeReporter {
public:
    enum class TMode : quint8 { Unset, Rtf, Plain };

    TFreeReporter() = default;
    virtual ~TFreeReporter();
    TFreeReporter(const TFreeReporter&) = delete;
    TFreeReporter& operator=(const TFreeReporter&) = delete;

    // True when the output was written completely: it then takes the place of an earlier file of its
    // name. False without touching errorText when the template does not exist; false with the message
    // in errorText when rendering failed (an earlier output stays as it was). A template the parser refuses throws TReporterException; an unreadable
    // template throws std::runtime_error; neither creates the output.
    bool RenderToFile(const QString& templateFile, const QString& outputFile, QString& errorText);

    // Reads and cuts a template; throws TReporterException for a template that does not pair up.
    void ParseTemplate(const QString& fileName);
    const std::vector<TPiece>& Pieces() const { return m_pieces; }

    // The first run chooses the mode from the template's name (.rtf or .doc: RTF) unless it was set;
    // it then stays for the life of the engine.
    TMode Mode() const { return m_mode; }
    void SetMode(TMode mode) { m_mode = mode; }

    // A value in RTF: \ { } escaped, Windows-1252 characters as \'hh, others as \uN?, line breaks as
    // \line, tabs as \tab.
    static QByteArray EscapeRtf(const QString& s);

    // The tag text of an RTF template split into what the author typed and the formatting that the
    // word processor wrote inside the braces (written back as literal text after the tag). A character
    // written as \uN is read as that character and its fallback skipped; unicodeSkip is the count of
    // fallback characters (\ucN) in force where the tag begins.
    struct RtfTagParts {
        QString plain;
        QByteArray control;
    };
    static RtfTagParts SplitRtfTag(QByteArrayView tagText, int unicodeSkip = 1);

    // Hooks, called in template order. For and if: true renders the block. End and endif: true when
    // the block is finished, false renders it again. Func: the tag's replacement. Unset: a block is
    // skipped, finished after one pass; a func tag writes nothing.
    std::function<bool(const QString& arg)> OnForTag;
    std::function<bool()> OnEndTag;
    std::function<bool(const QString& arg)> OnIfTag;
    std::function<bool()> OnEndIfTag;
    std::function<TagValue(const QString& arg)> OnFuncTag;

protected:
    virtual TagValue GetTagValue(const QString& tag) = 0;
    virtual bool EvaluateCondition(const QString& arg) = 0;
    virtual TagValue CallFunction(const QString& name, const QString& args) = 0;
    // A run begins: state left by an earlier run is dropped.
    virtual void StartRun() {}

private:
    class Output;
    struct FoundTag {
        qsizetype start;      // the tag's "\{"
        qsizetype textStart;  // where the literal text after the tag begins
        qsizetype searchFrom; // where the search for the next tag goes on
        TPieceKind kind;
        QString arg;
    };

    FoundTag ReadTag(qsizetype start, int unicodeSkip);
    qsizetype FindDelimiter(qsizetype from, char brace) const;
    void PairBlocks(TPieceKind open, TPieceKind close, const char* noOpen, const char* noClose);
    void CheckNesting() const;
    void RenderPieces(int from, int to, Output& out);
    void WriteValue(const TagValue& value, int unicodeSkip, Output& out) const;

    QByteArray m_text;
    std::vector<TPiece> m_pieces;
    TMode m_mode = TMode::Unset;
};
