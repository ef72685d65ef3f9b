/*
 * Supplies the tag values and the for, end, if and func hooks of a template reporter, reading from
 * data sets registered by AddDataSet. A for tag opens a cycle over a data set's records, or over
 * its groups when a field follows the dot. Each cycle owns a contiguous range of m_aggregates, one
 * entry per non-blob field, that Accumulate updates for every record the cycle visits. End tags
 * call NextCycle, which moves the data set on and says when the block is finished. Aggregate tags
 * read the latest cycle or aggregate on their data set or field. StartRun clears this state
 * between runs, and errors are thrown as TDbReporterException.
 */
#include "uDbFreeReporter.h"

#include "ReporterFormat.h"

#include "db/AbstractDataset.h"
#include "core/Formats.h"

#include <algorithm>

namespace {

// The order must match AggregateNames, because AggregateValue turns a name's index into this enum.
enum class AggregateKind { Sum, Avg, Count, Min, Max };

const char* const AggregateNames[] = {"sum", "avg", "count", "min", "max"};

[[noreturn]] void fail(const QString& message)
{
    throw TDbReporterException(message);
}

[[noreturn]] void failTag(const QString& tag)
{
    fail(QStringLiteral("Can't evaluate tag \"%1\".\rCheck template!").arg(tag));
}

// Every non-blob field gets an entry for count, minimum and maximum, even when it cannot be
// summed.
bool isAggregatable(const Field& field)
{
    return !field.isBlob();
}

// Dates and times count as summable; they are summed as day numbers.
bool isSummable(const Field& field)
{
    switch (field.type()) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
        return true;
    default:
        return false;
    }
}

bool isIntegerField(const Field& field)
{
    return field.type() == FieldType::Smallint || field.type() == FieldType::Integer || field.type() == FieldType::Largeint;
}

bool isFloatField(const Field& field)
{
    return field.type() == FieldType::Float || field.type() == FieldType::Currency;
}

// NULLs form one group of their own.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    // Two non-null values are compared with QVariant equality.
    return a == b;
}

} // namespace

TDbFreeReporter::TDbFreeReporter()
{
    // The hooks are bound to this object, so it must stay alive while a template runs.
    OnForTag = [this](const QString& arg) { return OpenCycle(arg); };
    OnEndTag = [this] { return NextCycle(); };
    OnIfTag = [this](const QString& arg) { return EvaluateCondition(arg); };
    // The end of an if block needs no work here.
    OnEndIfTag = [] { return true; };
    OnFuncTag = [this](const QString& arg) { return FuncTag(arg); };
}

TDbFreeReporter::~TDbFreeReporter() = default;

void TDbFreeReporter::AddDataSet(AbstractDataset* dataSet)
{
    // The same name may be added twice; FindDataSet returns the first one added.
    m_dataSets.push_back(dataSet);
}

void TDbFreeReporter::ClearDataSets()
{
    m_dataSets.clear();
}

void TDbFreeReporter::StartRun()
{
    m_cycles.clear();
    m_aggregates.clear();
    // -1 means no cycle is open, and NextCycle throws in that state.
    m_currentCycle = -1;
}

AbstractDataset* TDbFreeReporter::FindDataSet(const QString& name) const
{
    for (AbstractDataset* dataSet : m_dataSets)
        if (dataSet->name().compare(name, Qt::CaseInsensitive) == 0)
            return dataSet;
    return nullptr;
}

// Throws when the data set is not registered or is closed, so the result is never null.
AbstractDataset* TDbFreeReporter::OpenDataSet(const QString& name) const
{
    AbstractDataset* dataSet = FindDataSet(name);
    if (!dataSet)
        fail(QStringLiteral("Can't find dataset \"%1\".\rCheck template!").arg(name));
    if (!dataSet->isOpen())
        fail(QStringLiteral("Can't retrieve data from closed dataset \"%1\"").arg(dataSet->name()));
    return dataSet;
}

bool TDbFreeReporter::IsDataSetInCycle(const AbstractDataset* dataSet) const
{
    // Only cycles still running count; a finished cycle kept in m_cycles is ignored.
    return std::any_of(m_cycles.begin(), m_cycles.end(),
                       [dataSet](const TCycleData& c) { return c.Active && c.DataSet == dataSet; });
}

// "sum(ord.qty)" is read as an aggregate, "ord.qty" as a field and "date" as a built-in value.
// Anything left over, including every tag when no data set is registered, goes to OnTag, and the
// call throws when OnTag is missing or refuses the tag. A dotted tag naming an unregistered data
// set throws from OpenDataSet before reaching OnTag.
TagValue TDbFreeReporter::GetTagValue(const QString& tag)
{
    if (!tag.isEmpty() && !m_dataSets.empty()) {
        std::optional<QString> value = AggregateValue(tag);
        if (!value)
            value = tag.contains(QLatin1Char('.')) ? FieldValue(tag) : BuiltInValue(tag);
        if (value)
            return {*value};
    }
    TagValue value;
    if (!OnTag || !OnTag(tag, value))
        failTag(tag);
    return value;
}

std::optional<QString> TDbFreeReporter::BuiltInValue(const QString& tag) const
{
    // Names match in any case.
    const auto is = [&tag](const char* name) { return tag.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    if (is("version"))
        return QStringLiteral("2.0");
    if (is("date"))
        return Formats::dateToStr(Now().date());
    if (is("time"))
        return Formats::timeToStr(Now().time());
    if (is("now"))
        return Formats::dateTimeToStr(Now());
    return std::nullopt;
}

// name(dataset.field) or name(dataset.*); anything else that does not fit is no aggregate and is read
// as an ordinary tag.
std::optional<QString> TDbFreeReporter::AggregateValue(const QString& tag) const
{
    // A cheap test before the string is lowered and split.
    if (!tag.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const QString lower = tag.toLower();
    const qsizetype open = lower.indexOf(QLatin1Char('('));
    // The first ')' must be the last character: "sum(a.b)x)" is not an aggregate.
    if (open < 0 || lower.indexOf(QLatin1Char(')')) != lower.size() - 1)
        return std::nullopt;
    // The text before '(' must be exactly one of the names, so "sum (a.b)", with a space, does not
    // match.
    const auto* name = std::find(std::begin(AggregateNames), std::end(AggregateNames), lower.left(open));
    if (name == std::end(AggregateNames))
        return std::nullopt;
    const auto kind = AggregateKind(name - std::begin(AggregateNames));
    const QString inner = lower.mid(open + 1, lower.size() - open - 2);
    const qsizetype dot = inner.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return std::nullopt;
    AbstractDataset* dataSet = FindDataSet(inner.left(dot));
    if (!dataSet)
        return std::nullopt;

    const QString fieldPart = inner.mid(dot + 1);
    // "*" gives the record count of the latest cycle on the data set, whether or not it is still
    // running.
    if (fieldPart == QLatin1String("*")) {
        const auto cycle = std::find_if(m_cycles.rbegin(), m_cycles.rend(),
                                        [dataSet](const TCycleData& c) { return c.DataSet == dataSet; });
        if (cycle == m_cycles.rend())
            fail(QStringLiteral("Aggregate \"%1\" can't be evaluated because\rthere is not any cycle for dataset "
                                "\"%2\".\rCheck template!")
                     .arg(tag, dataSet->name()));
        return QString::number(cycle->Count);
    }
    const Field* field = dataSet->findField(fieldPart);
    if (!field)
        return std::nullopt;
    // The search runs from the end, so it finds the innermost cycle's entry for the field. A
    // finished inner cycle's entries stay readable until the enclosing cycle's end tag trims them.
    const auto aggregate = std::find_if(m_aggregates.rbegin(), m_aggregates.rend(),
                                        [field](const TAggregates& a) { return a.field == field; });
    if (aggregate == m_aggregates.rend())
        fail(QStringLiteral("Can't evaluate aggregate field tag \"%1\"\rCheck template!").arg(tag));

    switch (kind) {
    case AggregateKind::Sum:
        // Sum stays invalid until a non-null value has been added. Numeric fields then show 0, and
        // other fields show nothing.
        if (aggregate->Sum.isValid())
            return ReporterFormat::aggregateText(*field, aggregate->Sum);
        if (isIntegerField(*field) || isFloatField(*field))
            return ReporterFormat::aggregateText(*field, 0);
        return QString();
    case AggregateKind::Avg:
        // Count counts only non-null values. Integer sums divide as integers: values 4, null and 5
        // give 9 / 2 = 4.
        if (!aggregate->Sum.isValid() || aggregate->Count == 0)
            return QString();
        // Float and date sums are doubles. A date average goes back to a date through
        // aggregateText.
        if (aggregate->Sum.typeId() == QMetaType::Double)
            return ReporterFormat::aggregateText(*field, aggregate->Sum.toDouble() / aggregate->Count);
        return ReporterFormat::aggregateText(*field, aggregate->Sum.toLongLong() / aggregate->Count);
    case AggregateKind::Count:
        return QString::number(aggregate->Count);
    case AggregateKind::Min:
        // Min and Max keep the original values; they stay null, and print as empty, when there was
        // no value.
        return ReporterFormat::aggregateText(*field, aggregate->Min);
    case AggregateKind::Max:
        return ReporterFormat::aggregateText(*field, aggregate->Max);
    }
    return std::nullopt;
}

// dataset.field; a registered data set without that field leaves the tag to OnTag.
std::optional<QString> TDbFreeReporter::FieldValue(const QString& tag) const
{
    const qsizetype dot = tag.indexOf(QLatin1Char('.'));
    // An unknown or closed data set throws instead of returning nullopt.
    const AbstractDataset* dataSet = OpenDataSet(tag.left(dot));
    const Field* field = dataSet->findField(tag.mid(dot + 1));
    if (!field)
        return std::nullopt;
    return ReporterFormat::fieldText(*field);
}

bool TDbFreeReporter::EvaluateCondition(const QString& arg)
{
    // Without an OnCondition handler every condition is false.
    if (!OnCondition)
        return false;
    // The argument is first read as a tag; when that tag's value is empty, the argument is passed
    // as written.
    QString condition = GetTagValue(arg).text;
    if (condition.isEmpty())
        condition = arg;
    bool result = false;
    if (!OnCondition(condition, result))
        failTag(condition);
    return result;
}

TagValue TDbFreeReporter::FuncTag(const QString& arg)
{
    if (!OnFunction)
        return {};
    // "upper cliente.nome" calls "upper" with "cliente.nome". With no blank, the name is empty and
    // the whole argument becomes the arguments.
    const qsizetype blank = arg.indexOf(QLatin1Char(' '));
    return blank < 0 ? CallFunction(QString(), arg) : CallFunction(arg.left(blank), arg.mid(blank + 1));
}

TagValue TDbFreeReporter::CallFunction(const QString& name, const QString& args)
{
    if (!OnFunction)
        return {};
    // The arguments are resolved as a tag first, falling back to the raw text when the value is
    // empty.
    QString value = GetTagValue(args).text;
    if (value.isEmpty())
        value = args;
    TagValue result;
    if (!OnFunction(name, value, result))
        fail(QStringLiteral("Impossibile trovare la funzione \"%1\".\rControllare template!").arg(name));
    return result;
}

// The for hook: a record cycle (dataset) or a group cycle (dataset.field).
bool TDbFreeReporter::OpenCycle(const QString& arg)
{
    const qsizetype dot = arg.indexOf(QLatin1Char('.'));
    // With no dot, left(-1) gives the whole argument as the data set name.
    AbstractDataset* dataSet = OpenDataSet(arg.left(dot));
    Field* groupField = nullptr;
    if (dot >= 0) {
        groupField = dataSet->findField(arg.mid(dot + 1));
        if (!groupField)
            fail(QStringLiteral("Can't find dataset field \"%1\".\rCheck template!").arg(arg));
    }

    // A cycle nested in one on the same data set starts at the enclosing cycle's record.
    if (!IsDataSetInCycle(dataSet))
        dataSet->first();
    // An empty data set opens no cycle.
    if (dataSet->eof())
        return false;

    TCycleData cycle;
    cycle.Parent = m_currentCycle;
    cycle.DataSet = dataSet;
    cycle.GroupField = groupField;
    // A group starts from the value on its first record.
    cycle.GroupValue = groupField ? groupField->value() : QVariant();
    // Entries are appended after any enclosing cycle's entries. With no non-blob fields,
    // LastAggregate ends one below FirstAggregate, which gives an empty range.
    cycle.FirstAggregate = int(m_aggregates.size());
    for (int i = 0; i < dataSet->fieldCount(); ++i)
        if (isAggregatable(*dataSet->field(i)))
            m_aggregates.push_back({dataSet->field(i)});
    cycle.LastAggregate = int(m_aggregates.size()) - 1;
    m_cycles.push_back(cycle);
    m_currentCycle = int(m_cycles.size()) - 1;
    // Enclosing cycles counted this record already.
    Accumulate(m_currentCycle);
    return true;
}

void TDbFreeReporter::Accumulate(int cycleIndex)
{
    TCycleData& cycle = m_cycles[size_t(cycleIndex)];
    // The cycle's Count counts records, while each entry's Count below counts only its non-null
    // values.
    ++cycle.Count;
    for (int i = cycle.FirstAggregate; i <= cycle.LastAggregate; ++i) {
        TAggregates& a = m_aggregates[size_t(i)];
        const QVariant value = a.field->value();
        if (value.isNull())
            continue;
        ++a.Count;
        // QVariant::compare decides the order; a pair it cannot order leaves Min and Max
        // unchanged.
        if (a.Min.isNull() || QVariant::compare(value, a.Min) == QPartialOrdering::Less)
            a.Min = value;
        if (a.Max.isNull() || QVariant::compare(value, a.Max) == QPartialOrdering::Greater)
            a.Max = value;
        if (!isSummable(*a.field))
            continue;
        // An invalid Sum reads as 0, so the first value starts the total. Integers add as long
        // long and everything else as double, so dates on days 2 and 4 sum to 6.
        if (isIntegerField(*a.field))
            a.Sum = a.Sum.toLongLong() + value.toLongLong();
        else if (isFloatField(*a.field))
            a.Sum = a.Sum.toDouble() + value.toDouble();
        else
            a.Sum = a.Sum.toDouble() + ReporterFormat::dayNumber(value);
    }
}

// Some enclosing open cycle on the same data set groups by a field whose value has just changed.
bool TDbFreeReporter::EnclosingGroupChanged(int cycleIndex) const
{
    const AbstractDataset* dataSet = m_cycles[size_t(cycleIndex)].DataSet;
    // Only cycles opened earlier, which enclose this one, are checked.
    for (int i = 0; i < cycleIndex; ++i) {
        const TCycleData& c = m_cycles[size_t(i)];
        if (c.Active && c.DataSet == dataSet && c.GroupField && !sameValue(c.GroupField->value(), c.GroupValue))
            return true;
    }
    return false;
}

// The end hook: moves the current cycle on; true when its block is finished.
bool TDbFreeReporter::NextCycle()
{
    // An end tag arrived with no cycle open.
    if (m_currentCycle < 0)
        throw std::logic_error("FreeReporter: Internal error #02");
    const int current = m_currentCycle;

    // Cycles nested in this block are finished by now: drop them and their aggregates.
    for (int i = int(m_cycles.size()) - 1; i > current; --i) {
        if (m_cycles[size_t(i)].Parent != current)
            continue;
        if (m_cycles[size_t(i)].Active)
            fail(QStringLiteral("Cycle \"%1\" can't be closed before nested cycle \"%2\"\rCheck template!")
                     .arg(m_cycles[size_t(current)].DataSet->name(), m_cycles[size_t(i)].DataSet->name()));
        m_cycles.erase(m_cycles.begin() + i);
    }
    // The removed children's entries lie after this cycle's range, so cutting the list there drops
    // them.
    m_aggregates.resize(size_t(m_cycles[size_t(current)].LastAggregate + 1));

    TCycleData& cycle = m_cycles[size_t(current)];
    AbstractDataset* dataSet = cycle.DataSet;
    bool finished = false;
    while (true) {
        dataSet->next();
        finished = dataSet->eof() || EnclosingGroupChanged(current);
        if (finished) {
            // A new group of an enclosing cycle: step back, so that its own end tag moves on to it.
            if (!dataSet->eof())
                dataSet->prior();
            break;
        }
        // The new record is added to this cycle and to every enclosing running cycle on the same
        // data set; cycles on other data sets do not see it.
        for (int i = current; i >= 0; --i)
            if (m_cycles[size_t(i)].Active && m_cycles[size_t(i)].DataSet == dataSet)
                Accumulate(i);
        // A group cycle skips the rest of its run, counting it.
        if (!cycle.GroupField || !sameValue(cycle.GroupField->value(), cycle.GroupValue))
            break;
    }
    // A finished cycle stays in m_cycles, inactive, so its aggregates can still be read after the
    // block until the parent's end tag removes it.
    if (finished) {
        cycle.Active = false;
        m_currentCycle = cycle.Parent;
    } else if (cycle.GroupField) {
        // The next pass of the block belongs to the group just reached.
        cycle.GroupValue = cycle.GroupField->value();
    }
    return finished;
}
