/*
 * Splits a text box's text into literal pieces and bracketed expressions, parses each expression
 * into a chain of nodes (FORMATFLOAT and SUM each wrap one operand), and evaluates the chain
 * against a Context on the current rows. The constructor does the splitting with closingBracket
 * and Parser, and evaluate walks the segments in order. An expression that does not parse, or
 * whose data set or field cannot be found, prints exactly as written. Node keeps two pieces of
 * state across calls: the resolved field, and the running total of a SUM that accumulate adds to
 * for each row of its band before evaluate shows it.
 */
#include "ReportExpression.h"

#include "core/Formats.h"
#include "db/AbstractDataset.h"

#include <QVariant>

#include <optional>

namespace {

// A result together with the field it was read from. The field lets text() use the field's own
// display text instead of a generic one.
struct Value {
    QVariant value;
    const Field* field = nullptr;
};

// Only these meta types count as numbers here; strings, booleans and chars do not, even when they
// hold digits.
bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// A field's display text wins, then a null gives an empty string, then numbers go through
// floatToStr, and anything else goes through toString.
QString text(const Value& v)
{
    if (v.field)
        return v.field->displayTextOf(v.value);
    if (v.value.isNull())
        return {};
    if (isNumber(v.value))
        return Formats::floatToStr(v.value.toDouble());
    return v.value.toString();
}

} // namespace

struct ReportText::Node {
    enum Kind { FieldRef, FormatFloat, Sum, Date, Time, Page, TotalPages } kind;
    QString dataset;     // FieldRef
    QString fieldName;   // FieldRef
    QString mask;        // FormatFloat
    QString band;        // Sum, upper case
    // The operand of FormatFloat and Sum; it is null for the other kinds.
    std::unique_ptr<Node> inner;
    // Added to by ReportText::accumulate once per row of the band; Sum's evaluate only reads it.
    double total = 0;    // Sum
    // The field found on the first evaluation; the data sets keep their Field objects.
    mutable const Field* resolved = nullptr;

    // nullopt: the expression names something the report does not have.
    std::optional<Value> evaluate(const Context& c) const
    {
        switch (kind) {
        case FieldRef: {
            // A failed lookup is not cached, so every later evaluation tries the context's dataset
            // callback again.
            if (!resolved) {
                const AbstractDataset* set = c.dataset ? c.dataset(dataset) : nullptr;
                resolved = set ? set->findField(fieldName) : nullptr;
                if (!resolved)
                    return std::nullopt;
            }
            // The value is read from the field on every call, so it follows the data set's current
            // row.
            return Value{resolved->value(), resolved};
        }
        case FormatFloat: {
            // An unknown operand makes the whole FORMATFLOAT unknown, so the bracket prints as
            // written.
            const std::optional<Value> v = inner->evaluate(c);
            if (!v)
                return std::nullopt;
            // A null operand gives an empty Value, which text() turns into an empty string instead
            // of a formatted zero.
            if (v->value.isNull())
                return Value{};
            return Value{Formats::formatFloat(mask, v->value.toDouble())};
        }
        case Sum: {
            // A total of amounts shows their decimals: "7,50", not "7,5".
            if (inner->kind == FieldRef && !inner->resolved)
                inner->evaluate(c);
            const Field* added = inner->kind == FieldRef ? inner->resolved : nullptr;
            // For a Currency field with scale 2, the mask is "#0.00", and a total of 7.5 comes out
            // with two decimals.
            const bool decimals = added && added->scale() > 0
                                  && (added->type() == FieldType::Bcd || added->type() == FieldType::Currency);
            if (decimals)
                return Value{Formats::formatFloat(QStringLiteral("#0.") + QString(added->scale(), u'0'), total)};
            // Any other total stays a double, which text() formats with floatToStr.
            return Value{total};
        }
        case Date:
            return Value{Formats::dateToStr(c.now.date())};
        case Time:
            return Value{Formats::timeToStr(c.now.time())};
        case Page:
            // A private-use character that stands in for the page number until the prepared pages
            // replace it.
            return Value{QString(QChar(PageMarker))};
        case TotalPages:
            return Value{QString(QChar(TotalPagesMarker))};
        }
        // Reached only by a kind not listed in the switch; it treats that node as unknown.
        return std::nullopt;
    }
};

namespace {

// A recursive-descent reader of the expression between the brackets.
class Parser {
public:
    // m_s is a reference, so the string must outlive the parser. The temporary made at the call in
    // the constructor lasts until parseAll returns.
    explicit Parser(const QString& s) : m_s(s) {}

    // The whole input must be used up; "DATE x" fails because "x" is left over after DATE.
    std::unique_ptr<ReportText::Node> parseAll()
    {
        auto node = parse();
        skipSpaces();
        return node && m_pos == m_s.size() ? std::move(node) : nullptr;
    }

private:
    using Node = ReportText::Node;

    void skipSpaces()
    {
        while (m_pos < m_s.size() && m_s[m_pos].isSpace())
            ++m_pos;
    }
    // Skips spaces first, so blanks are allowed around '(', ',', '.' and ')'.
    bool take(QChar c)
    {
        skipSpaces();
        if (m_pos < m_s.size() && m_s[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // '#' counts as part of a name, so "PAGE#" reads as one identifier. The result is empty when
    // no such character comes first.
    QString identifier()
    {
        skipSpaces();
        const qsizetype start = m_pos;
        while (m_pos < m_s.size() && (m_s[m_pos].isLetterOrNumber() || m_s[m_pos] == u'_' || m_s[m_pos] == u'#'))
            ++m_pos;
        return m_s.mid(start, m_pos - start);
    }
    // A quoted text: 'mask' or "FIELD", the quote doubled inside.
    std::optional<QString> quoted(QChar quote)
    {
        skipSpaces();
        if (m_pos >= m_s.size() || m_s[m_pos] != quote)
            return std::nullopt;
        QString out;
        for (++m_pos; m_pos < m_s.size(); ++m_pos) {
            if (m_s[m_pos] == quote) {
                // A doubled quote inside stands for one quote: 'a''b' reads as a'b.
                if (m_pos + 1 < m_s.size() && m_s[m_pos + 1] == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                ++m_pos;
                return out;
            }
            out += m_s[m_pos];
        }
        // A quote that never closes makes the parse fail.
        return std::nullopt;
    }

    std::unique_ptr<Node> make(Node::Kind kind)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        return n;
    }

    // A name, then '(' for a function, '.' for a field reference, or nothing for a keyword.
    // Function names and keywords match in any case; the data set name is kept as written.
    std::unique_ptr<Node> parse()
    {
        const QString name = identifier();
        if (name.isEmpty())
            return nullptr;
        const QString upper = name.toUpper();
        if (take(u'(')) {
            if (upper == QLatin1String("FORMATFLOAT")) {
                auto n = make(Node::FormatFloat);
                // The mask must be single-quoted and followed by a comma.
                const std::optional<QString> mask = quoted(u'\'');
                if (!mask || !take(u','))
                    return nullptr;
                n->mask = *mask;
                // The operand is parsed recursively, so FORMATFLOAT('#0.00', SUM(a.b, Band)) nests
                // a SUM inside.
                n->inner = parse();
                return n->inner && take(u')') ? std::move(n) : nullptr;
            }
            if (upper == QLatin1String("SUM")) {
                auto n = make(Node::Sum);
                n->inner = parse();
                if (!n->inner || !take(u','))
                    return nullptr;
                // The band name is upper-cased here, and sumsBand and accumulate upper-case their
                // argument, so band names match in any case.
                n->band = identifier().toUpper();
                return !n->band.isEmpty() && take(u')') ? std::move(n) : nullptr;
            }
            // Any other function name makes the whole expression fail.
            return nullptr;
        }
        if (take(u'.')) {
            auto n = make(Node::FieldRef);
            n->dataset = name;
            // A double-quoted field name may hold any characters; a bare one is an identifier.
            const std::optional<QString> field = quoted(u'"');
            n->fieldName = field ? *field : identifier();
            return n->fieldName.isEmpty() ? nullptr : std::move(n);
        }
        if (upper == QLatin1String("DATE"))
            return make(Node::Date);
        if (upper == QLatin1String("TIME"))
            return make(Node::Time);
        if (upper == QLatin1String("PAGE#"))
            return make(Node::Page);
        if (upper == QLatin1String("TOTALPAGES"))
            return make(Node::TotalPages);
        return nullptr;
    }

    const QString& m_s;
    qsizetype m_pos = 0;
};

// Where the expression opened at `open` ends: the next ']' outside quotes; -1 when none.
qsizetype closingBracket(const QString& s, qsizetype open)
{
    // Tracks an open quote, so a ']' inside a mask such as '#0]' does not close the expression. A
    // doubled quote closes and reopens the quote, which leaves the state unchanged.
    QChar quote;
    for (qsizetype i = open + 1; i < s.size(); ++i) {
        const QChar c = s[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u']') {
            return i;
        }
    }
    return -1;
}

// Nodes have a single operand, so this walks the chain. For FORMATFLOAT(m, SUM(x, B)) it collects
// the one SUM node.
void collectSums(ReportText::Node* node, std::vector<ReportText::Node*>& out)
{
    for (; node; node = node->inner.get())
        if (node->kind == ReportText::Node::Sum)
            out.push_back(node);
}

} // namespace

struct ReportText::Segment {
    QString literal;                 // the text as written (of an expression too)
    std::unique_ptr<Node> node;      // null: plain text
};

// Plain text between expressions is gathered and flushed as its own segment only when a parsed
// expression follows. A bracket that fails to parse is appended to that plain text, so
// neighbouring literal pieces stay one segment.
ReportText::ReportText(const QString& text)
{
    qsizetype pos = 0;
    QString plain;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'[', pos);
        const qsizetype close = open < 0 ? -1 : closingBracket(text, open);
        // An unmatched '[' makes the rest of the text literal.
        if (close < 0) {
            plain += text.mid(pos);
            break;
        }
        plain += text.mid(pos, open - pos);
        // The brackets are kept in the literal, so an unknown expression prints with them.
        const QString written = text.mid(open, close - open + 1);
        auto node = Parser(text.mid(open + 1, close - open - 1)).parseAll();
        if (node) {
            if (!plain.isEmpty())
                m_segments.push_back({std::move(plain), nullptr});
            plain.clear();
            m_segments.push_back({written, std::move(node)});
        } else {
            plain += written;
        }
        // Scanning resumes after the ']', so the inside of a failed bracket is not rescanned: "[a
        // [DATE]]" prints as written.
        pos = close + 1;
    }
    if (!plain.isEmpty())
        m_segments.push_back({std::move(plain), nullptr});
}

ReportText::~ReportText() = default;
ReportText::ReportText(ReportText&&) noexcept = default;
ReportText& ReportText::operator=(ReportText&&) noexcept = default;

// True also for an empty text, which has no segments at all.
bool ReportText::isConstant() const
{
    for (const Segment& s : m_segments)
        if (s.node)
            return false;
    return true;
}

QString ReportText::evaluate(const Context& context, bool hideZeros) const
{
    QString out;
    for (const Segment& s : m_segments) {
        if (!s.node) {
            out += s.literal;
            continue;
        }
        const std::optional<Value> v = s.node->evaluate(context);
        // The data set or field is unknown, so the bracket is printed as written.
        if (!v) {
            out += s.literal;
            continue;
        }
        if (hideZeros) {
            // A zero number, or a number whose mask printed it as zero.
            const Node* inner = s.node->kind == Node::FormatFloat ? s.node->inner.get() : s.node.get();
            // Only FORMATFLOAT evaluates again; any other node reuses v.
            const std::optional<Value> number = inner == s.node.get() ? v : inner->evaluate(context);
            // A value from a field is numeric by the field's type; any other value is numeric by
            // its variant type. A SUM shown with decimals carries a string, so it does not count
            // as numeric here.
            const bool numeric = number && (number->field ? number->field->isNumeric() : isNumber(number->value));
            if (numeric && !number->value.isNull() && number->value.toDouble() == 0)
                continue;
        }
        out += text(*v);
    }
    return out;
}

bool ReportText::sumsBand(const QString& bandName) const
{
    const QString band = bandName.toUpper();
    for (const Segment& s : m_segments) {
        std::vector<Node*> sums;
        collectSums(s.node.get(), sums);
        for (const Node* n : sums)
            if (n->band == band)
                return true;
    }
    return false;
}

// Each call adds the current row once more, so the call must come once per printed row of the
// band. An unknown or null operand adds nothing.
void ReportText::accumulate(const QString& bandName, const Context& context)
{
    const QString band = bandName.toUpper();
    for (Segment& s : m_segments) {
        std::vector<Node*> sums;
        collectSums(s.node.get(), sums);
        for (Node* n : sums) {
            if (n->band != band)
                continue;
            const std::optional<Value> v = n->inner->evaluate(context);
            if (v && !v->value.isNull())
                n->total += v->value.toDouble();
        }
    }
}
