/*
 * Gives named, typed fields over rows, with a cursor, an edit buffer and a search mode. The rows
 * themselves come from the storage hooks storedValue, fetchedCount, canFetchMore/fetchMore and
 * writeRecord. Each Field holds no data: it reads and writes through its owning dataset, so it
 * shows the buffer while editing or searching and the stored row otherwise. Edit, Insert and
 * Delete fill m_buffer and set the state. Values set on fields are converted into the buffer, or
 * kept as unconverted text. post then checks the buffer, emits the before-signals, calls
 * writeRecord and returns to Browse. In Search state the buffer holds typed criterion texts;
 * posting parses them into Criterion values that meets tests against stored values. Moving the
 * cursor or starting a new edit first settles any pending change through checkBrowseMode.
 */
#include "AbstractDataset.h"

#include "core/Formats.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

bool isStringType(FieldType type)
{
    return type == FieldType::String || type == FieldType::Memo;
}

// A null value is blank. For String and Memo, text of only whitespace is blank too; for other
// types a non-null value never is.
bool isBlank(const QVariant& value, FieldType type)
{
    return value.isNull() || (isStringType(type) && value.toString().trimmed().isEmpty());
}

// A Boolean field shows "S"/"N" like the archive's flag columns, unless its display format names
// the two texts ("Sì;No").
QString booleanText(bool value, const QString& displayFormat)
{
    // The first semicolon splits the format: the text before it is the true text and everything
    // after it is the false text. A format without ';' falls back to S/N.
    const qsizetype split = displayFormat.indexOf(QLatin1Char(';'));
    if (split >= 0)
        return value ? displayFormat.left(split) : displayFormat.mid(split + 1);
    return value ? QStringLiteral("S") : QStringLiteral("N");
}

// Numbers typed by a user come in the Italian form ("1.234,5"); values from code may use a point.
bool textToDouble(const QString& text, double& value)
{
    // The Italian parse is tried first. Only if it fails does the C locale parse the trimmed text.
    if (Formats::strToFloat(text, value))
        return true;
    bool ok = false;
    value = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok;
}

// Criteria operators, longest first so that ">=" is not read as ">".
const char* const kOperators[] = {">=", "<=", "<>", "=", ">", "<"};

// Any operator not matched here, "<" included, reads as "minore di".
QString operatorWords(const QString& op)
{
    if (op == QLatin1String("starts")) return QStringLiteral("inizia per");
    if (op == QLatin1String("=")) return QStringLiteral("uguale a");
    if (op == QLatin1String("<>")) return QStringLiteral("diverso da");
    if (op == QLatin1String(">=")) return QStringLiteral("maggiore o uguale a");
    if (op == QLatin1String("<=")) return QStringLiteral("minore o uguale a");
    if (op == QLatin1String(">")) return QStringLiteral("maggiore di");
    return QStringLiteral("minore di");
}

// A FormatFloat format without its thousands separators (the commas outside quoted literals).
QString withoutThousands(const QString& format)
{
    // For example, "#,##0.00" becomes "###0.00", while a comma inside quotes, as in "0','", is
    // kept.
    QString out;
    QChar quote;
    for (const QChar c : format) {
        // A quote opens only outside another quote and closes only on the same character, so a '
        // inside "..." is kept as text. The quote characters themselves are copied to the output.
        if (quote.isNull() && (c == QLatin1Char('"') || c == QLatin1Char('\''))) {
            quote = c;
        } else if (c == quote) {
            quote = QChar();
        } else if (quote.isNull() && c == QLatin1Char(',')) {
            continue;
        }
        out += c;
    }
    return out;
}

DatasetError conversionError(const Field& field, const QVariant& value, const QString& label = {})
{
    // The message names the label when one is given, else the field caption. The error also
    // carries the field name, so post can point at the refused field.
    return DatasetError(QStringLiteral("\"%1\" non è un valore valido per il campo \"%2\".")
                            .arg(value.toString(), label.isEmpty() ? field.caption() : label),
                        field.name());
}

// The value's text in the general Italian form, whatever the field's formats.
QString plainText(FieldType type, const QVariant& v)
{
    // Display and edit formats are ignored here. Boolean gets an empty format, so it is always S
    // or N.
    if (v.isNull())
        return {};
    switch (type) {
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return Formats::floatToStr(v.toDouble());
    case FieldType::Boolean:
        return booleanText(v.toBool(), {});
    case FieldType::Date:
        return Formats::dateToStr(v.toDate());
    case FieldType::Time:
        return Formats::timeToStr(v.toTime());
    case FieldType::DateTime:
        return Formats::dateTimeToStr(v.toDateTime());
    case FieldType::Blob:
    case FieldType::Bytes:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}

} // namespace

Field::Field(AbstractDataset* owner, int index, QString name, FieldType type, int size, int scale)
    : m_owner(owner), m_index(index), m_name(std::move(name)), m_type(type), m_size(size), m_scale(scale)
{
    // Integer, float, currency and BCD fields align right by default; all others align left.
    alignment = isNumeric() ? FieldAlignment::Right : FieldAlignment::Left;
}

QVariant Field::value() const
{
    // Reads through the owner, so while editing or searching this is the buffer's value, not the
    // stored one.
    return m_owner->fieldValue(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

void Field::setValue(const QVariant& value)
{
    m_owner->setFieldValue(m_index, value);
}

void Field::setTypedValue(const QVariant& value, const QString& label)
{
    m_owner->setFieldTyped(m_index, value, label);
}

QString Field::unconvertedText() const
{
    return m_owner->unconvertedText(m_index);
}

QString Field::conversionMessage() const
{
    return m_owner->conversionMessage(m_index);
}

QString Field::displayText() const
{
    // Text the user typed that failed to convert wins over the value, so a control keeps showing
    // what was typed.
    const QString typed = unconvertedText();
    return typed.isEmpty() ? displayTextOf(value()) : typed;
}

QString Field::asString() const
{
    return plainText(m_type, value());
}

double Field::asFloat() const
{
    return value().toDouble();
}

qint64 Field::asInteger() const
{
    const QVariant v = value();
    // Doubles are rounded to nearest with halves away from zero, e.g. 2.5 gives 3 and -2.5 gives
    // -3. Other types go through toLongLong.
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    return v.toLongLong();
}

QString Field::displayTextOf(const QVariant& v) const
{
    if (v.isNull())
        return {};
    switch (m_type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
        // With a display format, integers pass through formatFloat as doubles.
        return displayFormat.isEmpty() ? QString::number(v.toLongLong())
                                       : Formats::formatFloat(displayFormat, v.toDouble());
    case FieldType::Float:
    case FieldType::Bcd:
        return displayFormat.isEmpty() ? Formats::floatToStr(v.toDouble())
                                       : Formats::formatFloat(displayFormat, v.toDouble());
    case FieldType::Currency:
        return displayFormat.isEmpty() ? Formats::currToStr(v.toDouble())
                                       : Formats::formatFloat(displayFormat, v.toDouble());
    case FieldType::Boolean:
        return booleanText(v.toBool(), displayFormat);
    case FieldType::Date:
        return displayFormat.isEmpty() ? Formats::dateToStr(v.toDate())
                                       : Formats::formatDateTime(displayFormat, QDateTime(v.toDate(), QTime(0, 0)));
    case FieldType::Time:
        return displayFormat.isEmpty() ? Formats::timeToStr(v.toTime())
                                       : Formats::formatDateTime(displayFormat, QDateTime(QDate(1899, 12, 30), v.toTime()));
    case FieldType::DateTime:
        return displayFormat.isEmpty() ? Formats::dateTimeToStr(v.toDateTime())
                                       : Formats::formatDateTime(displayFormat, v.toDateTime());
    case FieldType::Blob:
    case FieldType::Bytes:
        // Blob contents are never shown, only this marker.
        return QStringLiteral("(BLOB)");
    default:
        return v.toString();
    }
}

QString Field::editText() const
{
    const QString typed = unconvertedText();
    return typed.isEmpty() ? editTextOf(value()) : typed;
}

QString Field::editTextOf(const QVariant& v) const
{
    // Order: the edit format first, then the display format without thousands separators, then the
    // plain text. Null or non-numeric values always take plain text. For example, 1234.5 with
    // display "#,##0.00" edits as the text "###0.00" gives.
    if (!v.isNull() && isNumeric()) {
        if (!editFormat.isEmpty())
            return Formats::formatFloat(editFormat, v.toDouble());
        // The decimals the grid shows ("7,50"), which the user types back without the thousands.
        if (!displayFormat.isEmpty())
            return Formats::formatFloat(withoutThousands(displayFormat), v.toDouble());
    }
    return plainText(m_type, v);
}

bool Field::isTicked(const QVariant& value) const
{
    // A non-Boolean field is ticked only by the text "S" in either case: "s" ticks, "Si" does not.
    return m_type == FieldType::Boolean ? value.toBool() : value.toString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

bool Field::isNumeric() const
{
    switch (m_type) {
    case FieldType::Smallint:
    case FieldType::Integer:
    case FieldType::Largeint:
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd:
        return true;
    default:
        return false;
    }
}

AbstractDataset::~AbstractDataset() = default;

Field* AbstractDataset::findField(const QString& name) const
{
    // Case-insensitive linear search. If two fields share a name, the first added wins.
    for (const auto& f : m_fields)
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field* AbstractDataset::fieldByName(const QString& name) const
{
    if (Field* f = findField(name))
        return f;
    // This throws std::runtime_error rather than DatasetError, so post's DatasetError handler does
    // not catch it.
    throw std::runtime_error(QStringLiteral("%1: campo \"%2\" non trovato").arg(objectName(), name).toStdString());
}

QStringList AbstractDataset::fieldNames() const
{
    QStringList names;
    for (const auto& f : m_fields)
        names << f->name();
    return names;
}

Field* AbstractDataset::addField(const QString& name, FieldType type, int size, int scale)
{
    // A field's index is its position at creation. Each Field lives in its own unique_ptr, so
    // returned pointers stay valid as more fields are added.
    m_fields.push_back(std::make_unique<Field>(this, int(m_fields.size()), name, type, size, scale));
    return m_fields.back().get();
}

void AbstractDataset::requireOpen() const
{
    if (!isOpen())
        throw DatasetError(QStringLiteral("Il data set \"%1\" è chiuso.").arg(objectName()));
}

void AbstractDataset::setCurrent(int row)
{
    const int old = m_current;
    // Clamps into the fetched rows, or -1 when there are none. With 5 fetched, row 9 gives 4 and
    // row -1 gives 0. scrolled is emitted only when the row actually changes.
    m_current = fetchedCount() == 0 ? -1 : std::clamp(row, 0, fetchedCount() - 1);
    if (m_current != old)
        emit scrolled();
}

void AbstractDataset::resetCursor()
{
    // Unlike setCurrent, this always emits scrolled, even when the row is unchanged.
    m_current = fetchedCount() == 0 ? -1 : 0;
    m_bof = true;
    m_eof = fetchedCount() == 0;
    emit scrolled();
}

void AbstractDataset::first()
{
    requireOpen();
    // checkBrowseMode may post a pending edit; if that throws, the cursor does not move.
    checkBrowseMode();
    m_bof = true;
    m_eof = isEmpty();
    setCurrent(0);
}

void AbstractDataset::last()
{
    requireOpen();
    checkBrowseMode();
    // Every row is fetched first, so the last row is the dataset's true last and not merely the
    // last one fetched.
    fetchAll();
    m_eof = true;
    m_bof = isEmpty();
    setCurrent(fetchedCount() - 1);
}

void AbstractDataset::next()
{
    requireOpen();
    checkBrowseMode();
    // One more row is fetched only when the cursor sits on the last fetched row. If there is still
    // no next row, the cursor stays where it is and only eof is set.
    if (m_current + 1 >= fetchedCount() && canFetchMore())
        fetchMore(1);
    if (m_current + 1 < fetchedCount()) {
        m_bof = m_eof = false;
        setCurrent(m_current + 1);
    } else
        m_eof = true;
}

void AbstractDataset::prior()
{
    requireOpen();
    checkBrowseMode();
    // On the first row, the cursor stays put and only bof is set.
    if (m_current > 0) {
        m_bof = m_eof = false;
        setCurrent(m_current - 1);
    } else
        m_bof = true;
}

void AbstractDataset::setRecNo(int recNo)
{
    requireOpen();
    checkBrowseMode();
    // recNo counts from 0. Rows are fetched until it exists or none are left; setCurrent then
    // clamps it. bof and eof are both set only when the dataset is empty.
    while (recNo >= fetchedCount() && canFetchMore())
        fetchMore(recNo + 1 - fetchedCount());
    m_bof = m_eof = isEmpty();
    setCurrent(recNo);
}

void AbstractDataset::moveBy(int distance)
{
    requireOpen();
    checkBrowseMode();
    // The flags follow the unclamped target, then setCurrent clamps. For example, current 2 and
    // distance -5 give target -3, so bof is true and the cursor lands on row 0.
    const int target = m_current + distance;
    if (distance > 0) {
        while (target >= fetchedCount() && canFetchMore())
            fetchMore(target + 1 - fetchedCount());
        m_eof = target >= fetchedCount();
        m_bof = false;
    } else {
        m_bof = target < 0;
        m_eof = false;
    }
    setCurrent(target);
}

int AbstractDataset::recordCount()
{
    // Fetches every remaining row, which can be costly on a large result.
    fetchAll();
    return fetchedCount();
}

void AbstractDataset::fetchAll()
{
    // Fetches in batches of 1000 until the storage reports no more.
    while (canFetchMore())
        fetchMore(1000);
}

int AbstractDataset::newRecordRow() const
{
    // Gives the row where the record being inserted appears, or -1 outside Insert or while
    // writeRecord runs. An appended record sits after the fetched rows: with 10 fetched it is row
    // 10.
    if (m_state != DatasetState::Insert || m_writing)
        return -1;
    return m_newAtEnd ? fetchedCount() : m_current;
}

bool AbstractDataset::isModifying() const
{
    // Delete counts as modifying, so fieldValue reads the buffered copy of the row being deleted.
    return m_state == DatasetState::Edit || m_state == DatasetState::Insert || m_state == DatasetState::Delete;
}

void AbstractDataset::setState(DatasetState state)
{
    // Repeating the current state emits nothing.
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void AbstractDataset::edit()
{
    // Calling edit again while editing does nothing. An Insert in progress is first posted or
    // cancelled by checkBrowseMode. The buffer starts as a copy of the stored row.
    if (m_state == DatasetState::Edit)
        return;
    if (m_preventEditing)
        throw DatasetError(QStringLiteral("Non è possibile modificare registrazioni in questo elenco."));
    checkBrowseMode();
    if (m_state != DatasetState::Browse || isEmpty())
        throw DatasetError(QStringLiteral("Non c'è una registrazione da modificare."));
    resetBuffer();
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer << storedValue(i);
    setState(DatasetState::Edit);
}

void AbstractDataset::insert()
{
    startNew(false);
}

void AbstractDataset::append()
{
    startNew(true);
}

void AbstractDataset::startNew(bool atEnd)
{
    // prepareNewRecord runs before the buffer is reset. m_newAtEnd is also true when there is no
    // current row.
    if (m_preventInserting)
        throw DatasetError(QStringLiteral("Non è possibile inserire registrazioni in questo elenco."));
    checkBrowseMode();
    if (m_state != DatasetState::Browse)
        throw DatasetError(QStringLiteral("Il data set \"%1\" non è aperto.").arg(objectName()));
    prepareNewRecord(atEnd);
    m_newAtEnd = atEnd || m_current < 0;
    resetBuffer();
    // A new record starts with all fields null. The state becomes Insert before initNewRecord
    // runs, so initNewRecord meets the dataset in Insert state; scrolled then lets views show the
    // new row.
    m_buffer = QVariantList(fieldCount());
    setState(DatasetState::Insert);
    initNewRecord(m_buffer);
    emit scrolled();
}

void AbstractDataset::deleteRecord()
{
    if (m_preventDeleting)
        throw DatasetError(QStringLiteral("Non è possibile cancellare registrazioni da questo elenco."));
    // The row is copied into the buffer so it stays readable until the delete is posted.
    // checkBrowseMode cancels a pending Delete rather than posting it.
    checkBrowseMode();
    if (m_state != DatasetState::Browse || isEmpty())
        throw DatasetError(QStringLiteral("Non c'è una registrazione da cancellare."));
    resetBuffer();
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer << storedValue(i);
    setState(DatasetState::Delete);
}

void AbstractDataset::checkRequired(const QVariantList& buffer) const
{
    for (int i = 0; i < fieldCount(); ++i) {
        const Field* f = field(i);
        // Computed fields are never required. For string fields, a whitespace-only value counts as
        // missing.
        if (f->required && !f->computed && isBlank(buffer.value(i), f->type()))
            throw DatasetError(QStringLiteral("Il campo \"%1\" è obbligatorio: inserire un valore.").arg(f->caption()),
                               f->name());
    }
}

QString AbstractDataset::conversionMessage(int index) const
{
    const auto typed = m_unconverted.constFind(index);
    // Gives an empty string when the field has no unconverted text.
    return typed == m_unconverted.cend() ? QString() : conversionError(*field(index), typed->text, typed->label).message();
}

void AbstractDataset::checkConverted() const
{
    // The field with the lowest index is reported first.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_unconverted.contains(i))
            throw DatasetError(conversionMessage(i), field(i)->name());
}

void AbstractDataset::post()
{
    try {
        // Only a DatasetError whose field name matches an existing field emits fieldRefused. Every
        // exception is rethrown, and the state and buffer stay as they were.
        postBuffer();
    } catch (const DatasetError& e) {
        // The user mends a refused value where it is shown: its control takes the cursor.
        if (Field* f = e.fieldName().isEmpty() ? nullptr : findField(e.fieldName()))
            emit fieldRefused(f);
        throw;
    }
}

void AbstractDataset::postBuffer()
{
    // Every criterion is parsed before any is applied. A bad one throws, leaving the Search state,
    // the typed texts and the applied criteria unchanged.
    if (isSearching()) {
        const QHash<int, QString> criteria = typedCriteria();
        for (auto it = criteria.cbegin(); it != criteria.cend(); ++it)
            parseCriterion(it.key(), it.value()); // a value that is not valid refuses the search here
        m_criteria = criteria;
        resetBuffer();
        setState(DatasetState::Browse);
        criteriaChanged(false);
        return;
    }
    // The state is kept here because it returns to Browse before the after-signals, which still
    // need to know what was posted.
    const DatasetState posted = m_state;
    if (!isModifying())
        throw DatasetError(QStringLiteral("Non c'è una modifica da salvare."));
    // Before anything acts on the record: what the user typed is in it, or the post waits.
    if (posted != DatasetState::Delete)
        checkConverted();
    if (posted == DatasetState::Delete)
        emit beforeDelete();
    emit beforePost(posted);
    // A post check that returns false aborts with SilentAbort and leaves the record in its editing
    // state with its buffer intact.
    if (m_postCheck && !m_postCheck(posted))
        throw SilentAbort();
    if (posted != DatasetState::Delete)
        checkRequired(m_buffer);
    // While writeRecord runs, newRecordRow reports -1. If it throws, the flag is cleared and the
    // state and buffer stay as they were, so the user can retry or cancel.
    m_writing = true;
    try {
        writeRecord(posted, m_buffer);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
    // The buffer is cleared and the state set to Browse before the signals, so their handlers read
    // stored values.
    resetBuffer();
    setState(DatasetState::Browse);
    emit scrolled();
    if (posted == DatasetState::Delete)
        emit afterDelete();
    emit afterPost(posted);
}

void AbstractDataset::resetBuffer()
{
    // Clears the unconverted texts and the modified flag along with the buffer.
    m_buffer.clear();
    m_unconverted.clear();
    m_modified = false;
}

void AbstractDataset::cancel()
{
    // Cancelling a search discards both the typed texts and the criteria already applied.
    // criteriaChanged(true) is called only when some were applied; otherwise views just refresh.
    if (isSearching()) {
        const bool hadCriteria = !m_criteria.isEmpty();
        m_criteria.clear();
        resetBuffer();
        setState(DatasetState::Browse);
        if (hadCriteria)
            criteriaChanged(true);
        else
            emit scrolled();
        return;
    }
    // Outside Edit, Insert, Delete and Search this does nothing.
    if (!isModifying())
        return;
    resetBuffer();
    setState(DatasetState::Browse);
    emit scrolled();
}

void AbstractDataset::checkBrowseMode()
{
    // Edit and Insert are posted only if something was set. An untouched new record is discarded,
    // and a failed post throws out of the caller's move or edit.
    if (m_state == DatasetState::Delete)
        cancel();
    else if (isModifying()) {
        if (m_modified)
            post();
        else
            cancel();
    }
}

void AbstractDataset::appendRecord(const QVariantList& values)
{
    // Values are taken by position: extras are ignored and missing ones stay null. They go
    // straight into the buffer, skipping the readOnly, computed, upperCase and blankAsNull
    // handling of setFieldValue. Any failure cancels the new record and rethrows.
    append();
    try {
        for (int i = 0; i < values.size() && i < fieldCount(); ++i)
            m_buffer[i] = convertValue(*field(i), values.at(i));
        m_modified = true;
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

QVariant AbstractDataset::fieldValue(int index) const
{
    // An index outside the buffer gives a null value. A closed or empty dataset also gives null.
    if (isModifying() || isSearching())
        return m_buffer.value(index);
    if (m_state == DatasetState::Inactive || isEmpty())
        return {};
    return storedValue(index);
}

void AbstractDataset::setFieldValue(int index, const QVariant& value)
{
    storeFieldValue(index, value, nullptr);
}

void AbstractDataset::setFieldTyped(int index, const QVariant& value, const QString& label)
{
    const Unconverted typed{value.toString(), label};
    storeFieldValue(index, value, &typed);
}

void AbstractDataset::storeFieldValue(int index, const QVariant& value, const Unconverted* typed)
{
    Field* f = field(index);
    // No readOnly check applies in search. Dates are stored as dd/MM/yyyy text and booleans as S
    // or N, and whitespace-only text clears that field's criterion.
    if (isSearching()) {
        // Criteria are kept as typed texts.
        QString text;
        if (value.typeId() == QMetaType::QDate)
            text = value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (value.typeId() == QMetaType::Bool)
            text = value.toBool() ? QStringLiteral("S") : QStringLiteral("N");
        else
            text = value.toString();
        m_buffer[index] = text.trimmed().isEmpty() ? QVariant() : QVariant(text);
        emit fieldChanged(f);
        return;
    }
    // Delete and Browse refuse values as well; only Edit and Insert accept them.
    if (m_state != DatasetState::Edit && m_state != DatasetState::Insert)
        throw DatasetError(QStringLiteral("Il data set \"%1\" non è in modifica.").arg(objectName()), f->name());
    if (f->readOnly || f->computed)
        throw DatasetError(QStringLiteral("Il campo \"%1\" non può essere modificato.").arg(f->caption()), f->name());
    // When a typed value fails to convert, its text is kept as unconverted and the buffer keeps
    // the previous value. The record counts as modified, so a later post stops at checkConverted.
    // An untyped value rethrows instead.
    QVariant v;
    try {
        v = convertValue(*f, value);
    } catch (const DatasetError&) {
        if (!typed)
            throw;
        m_unconverted.insert(index, *typed);
        m_modified = true;
        emit fieldChanged(f);
        return;
    }
    // A successful conversion drops any earlier unconverted text for that field.
    m_unconverted.remove(index);
    // Upper-casing comes before the blank test. Both apply only to String and Memo values that are
    // not null.
    if (isStringType(f->type()) && !v.isNull()) {
        if (f->upperCase)
            v = v.toString().toUpper();
        if (f->blankAsNull && v.toString().trimmed().isEmpty())
            v = QVariant();
    }
    m_buffer[index] = v;
    m_modified = true;
    emit fieldChanged(f);
}

QVariant AbstractDataset::convertValue(const Field& field, const QVariant& value)
{
    // Empty or whitespace text becomes null for every type except the string, Bytes and Blob
    // types, so clearing a numeric or date control stores null.
    if (value.isNull() || !value.isValid())
        return {};
    const bool isText = value.typeId() == QMetaType::QString;
    const QString text = value.toString();
    if (isText && text.trimmed().isEmpty() && !isStringType(field.type()) && field.type() != FieldType::Bytes
        && field.type() != FieldType::Blob)
        return {};
    bool ok = true;
    switch (field.type()) {
    case FieldType::String:
    case FieldType::Memo:
        return value.typeId() == QMetaType::QByteArray ? QString::fromUtf8(value.toByteArray()) : text;
    case FieldType::Smallint:
    case FieldType::Integer: {
        // Smallint is checked against the int range like Integer, not a narrower one. Text out of
        // range fails conversion.
        const int i = isText ? text.trimmed().toInt(&ok) : value.toInt(&ok);
        if (!ok)
            throw conversionError(field, value);
        return i;
    }
    case FieldType::Largeint: {
        const qlonglong i = isText ? text.trimmed().toLongLong(&ok) : value.toLongLong(&ok);
        if (!ok)
            throw conversionError(field, value);
        return i;
    }
    case FieldType::Float:
    case FieldType::Currency:
    case FieldType::Bcd: {
        double d = 0;
        if (isText)
            ok = textToDouble(text, d);
        else
            d = value.toDouble(&ok);
        if (!ok)
            throw conversionError(field, value);
        return d;
    }
    case FieldType::Boolean:
        if (isText) {
            // S/TRUE/1 and N/FALSE/0 are accepted in any case. Non-text values go through toBool.
            const QString t = text.trimmed().toUpper();
            if (t == QLatin1String("S") || t == QLatin1String("TRUE") || t == QLatin1String("1"))
                return true;
            if (t == QLatin1String("N") || t == QLatin1String("FALSE") || t == QLatin1String("0"))
                return false;
            throw conversionError(field, value);
        }
        return value.toBool();
    case FieldType::Date: {
        // A date-time loses its time. Text is tried in the Italian form, then as ISO yyyy-MM-dd.
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        QDate d;
        if (isText) {
            if (!Formats::strToDate(text, d))
                d = QDate::fromString(text.trimmed(), Qt::ISODate);
        } else
            d = value.toDate();
        if (!d.isValid())
            throw conversionError(field, value);
        return d;
    }
    case FieldType::Time: {
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().time();
        // Text is read only in ISO form, e.g. 14:30 or 14:30:00.
        const QTime t = isText ? QTime::fromString(text.trimmed(), Qt::ISODate) : value.toTime();
        if (!t.isValid())
            throw conversionError(field, value);
        return t;
    }
    case FieldType::DateTime: {
        // A date becomes midnight on that date. Text is read by QVariant's ISO conversion first,
        // then as an Italian date at midnight.
        if (value.typeId() == QMetaType::QDate)
            return QDateTime(value.toDate(), QTime(0, 0));
        QDateTime dt = value.toDateTime();
        if (isText && !dt.isValid()) {
            QDate d;
            if (Formats::strToDate(text, d))
                dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid())
            throw conversionError(field, value);
        return dt;
    }
    case FieldType::Blob:
    case FieldType::Bytes:
        // Text is stored as its UTF-8 bytes.
        return isText ? text.toUtf8() : value.toByteArray();
    // Values for an Unknown field are returned unchanged.
    case FieldType::Unknown:
        break;
    }
    return value;
}

// --- ordering ----------------------------------------------------------------------------------

void AbstractDataset::setOrderingItemNo(int itemNo)
{
    // The sign chooses the direction, positive ascending and negative descending, with 0 for none.
    // The query is reordered only when the dataset is open.
    if (itemNo == m_orderingItemNo)
        return;
    m_orderingItemNo = itemNo;
    if (isOpen())
        orderingChanged();
}

int AbstractDataset::orderingItemForField(const QString& fieldName) const
{
    // Explicit "Field=n" links win. Otherwise the item whose name part matches gives its 1-based
    // position, and 0 means no ordering. A link whose number does not parse also gives 0.
    for (const QString& link : m_orderingLinks)
        if (link.section(QLatin1Char('='), 0, 0).trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return link.section(QLatin1Char('='), 1).trimmed().toInt();
    for (int i = 0; i < m_orderingItems.size(); ++i)
        if (m_orderingItems[i].section(QLatin1Char('='), 0, 0).trimmed().compare(fieldName, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

QString AbstractDataset::currentOrderBy() const
{
    // Items read "Name=ascending;descending". Item 1 "Nome=NOME" at -1 gives "NOME DESC", while
    // "Data=DATA;DATA DESC, NUM" at -1 gives "DATA DESC, NUM". A number outside the list gives an
    // empty string.
    const int n = std::abs(m_orderingItemNo);
    if (n == 0 || n > m_orderingItems.size())
        return {};
    const QString body = m_orderingItems[n - 1].section(QLatin1Char('='), 1);
    const QString ascending = body.section(QLatin1Char(';'), 0, 0).trimmed();
    if (m_orderingItemNo > 0)
        return ascending;
    const QString descending = body.section(QLatin1Char(';'), 1).trimmed();
    return descending.isEmpty() ? ascending + QStringLiteral(" DESC") : descending;
}

// --- search ------------------------------------------------------------------------------------

std::vector<int> AbstractDataset::criteriaFields(const QHash<int, QString>& criteria)
{
    // The hash's key order is unspecified, so the indexes are sorted to keep parsing and listing
    // in field order.
    std::vector<int> keys(criteria.keyBegin(), criteria.keyEnd());
    std::sort(keys.begin(), keys.end());
    return keys;
}

AbstractDataset::Criterion AbstractDataset::parseCriterion(int index, const QString& typed) const
{
    const Field* f = field(index);
    Criterion c;
    c.text = typed.trimmed();
    QString rest = c.text;
    // Only the first matching operator is stripped. ">= 10" on an integer gives ">=" with 10;
    // plain "ros" on a string gives "starts" with "ROS". An operator with nothing after it gives
    // an empty Criterion, which meets every row. For non-string fields, a bad value throws from
    // convertValue.
    for (const char* op : kOperators) {
        if (rest.startsWith(QLatin1String(op))) {
            c.op = QLatin1String(op);
            rest = rest.mid(int(qstrlen(op))).trimmed();
            break;
        }
    }
    if (rest.isEmpty())
        return {};
    if (isStringType(f->type())) {
        if (c.op.isEmpty())
            c.op = QStringLiteral("starts");
        // "starts" and "=" are matched case-insensitively, so their value is upper-cased here and
        // meets upper-cases the stored text. The other operators compare string text
        // case-sensitively.
        c.value = (c.op == QLatin1String("starts") || c.op == QLatin1String("=")) ? rest.toUpper() : rest;
    } else {
        if (c.op.isEmpty())
            c.op = QStringLiteral("=");
        c.value = convertValue(*f, rest);
    }
    return c;
}

bool AbstractDataset::meets(int index, const QVariant& stored, const Criterion& c) const
{
    if (c.op.isEmpty())
        return true;
    if (stored.isNull())
        return false; // as in SQL: NULL meets no comparison
    const bool text = isStringType(field(index)->type());
    if (c.op == QLatin1String("starts"))
        return stored.toString().toUpper().startsWith(c.value.toString());
    int order = 0;
    if (text) {
        // Non-string values use QVariant::compare; an unordered result counts as equal.
        const QString value = c.op == QLatin1String("=") ? stored.toString().toUpper() : stored.toString();
        order = value.compare(c.value.toString());
    } else {
        const QPartialOrdering o = QVariant::compare(stored, c.value);
        order = o == QPartialOrdering::Less ? -1 : o == QPartialOrdering::Greater ? 1 : 0;
    }
    if (c.op == QLatin1String("=")) return order == 0;
    if (c.op == QLatin1String("<>")) return order != 0;
    if (c.op == QLatin1String(">=")) return order >= 0;
    if (c.op == QLatin1String("<=")) return order <= 0;
    if (c.op == QLatin1String(">")) return order > 0;
    return order < 0;
}

void AbstractDataset::enterSearch()
{
    // The dataset is opened if needed. Typed texts start as the applied criteria, so the user
    // edits what is in force. If the dataset is already searching, the typed texts are left as
    // they are.
    if (!isOpen())
        open();
    checkBrowseMode();
    if (isSearching())
        return;
    m_buffer = QVariantList(fieldCount());
    for (auto it = m_criteria.cbegin(); it != m_criteria.cend(); ++it)
        m_buffer[it.key()] = it.value();
    setState(DatasetState::Search);
    emit scrolled();
}

void AbstractDataset::clearSearch()
{
    // In Search, only the typed texts are emptied; the applied criteria stay until post or cancel.
    // Outside Search, the applied criteria are dropped and the rows reload only when the dataset
    // is open.
    if (isSearching()) {
        m_buffer = QVariantList(fieldCount());
        emit scrolled();
        return;
    }
    if (m_criteria.isEmpty())
        return;
    m_criteria.clear();
    if (isOpen())
        criteriaChanged(true);
}

void AbstractDataset::saveSearch()
{
    // While searching, the typed texts are saved; otherwise the applied criteria are.
    m_savedCriteria = isSearching() ? typedCriteria() : m_criteria;
}

void AbstractDataset::recallSearch()
{
    // The saved texts replace the typed ones but are applied only when posted.
    enterSearch();
    m_buffer = QVariantList(fieldCount());
    for (auto it = m_savedCriteria.cbegin(); it != m_savedCriteria.cend(); ++it)
        m_buffer[it.key()] = it.value();
    emit scrolled();
}

QStringList AbstractDataset::searchCriteria() const
{
    QStringList lines;
    // Empty criteria are skipped. Each line shows the text as typed, minus its operator: "ros"
    // typed on Nome reads Nome inizia per «ros».
    for (int index : criteriaFields(m_criteria)) {
        const Criterion c = parseCriterion(index, m_criteria.value(index));
        if (c.op.isEmpty())
            continue;
        QString shown = c.text;
        for (const char* op : kOperators)
            if (shown.startsWith(QLatin1String(op))) {
                shown = shown.mid(int(qstrlen(op))).trimmed();
                break;
            }
        lines << QStringLiteral("%1 %2 «%3»").arg(field(index)->caption(), operatorWords(c.op), shown);
    }
    return lines;
}

QHash<int, QString> AbstractDataset::typedCriteria() const
{
    // Only non-null entries are kept, and storeFieldValue stores blank text as null, so cleared
    // fields carry no criterion.
    QHash<int, QString> criteria;
    for (int i = 0; i < fieldCount(); ++i)
        if (!m_buffer.value(i).isNull())
            criteria.insert(i, m_buffer.value(i).toString());
    return criteria;
}
