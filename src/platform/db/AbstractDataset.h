#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

class AbstractDataset;

// Field types, named after the original data-access library's enumeration so that rules written
// against it (which fields are summed, which are memos) read the same here.
enum class FieldType {
    Unknown,
    String,     // VARCHAR / CHAR
    Smallint,
    Integer,
    Largeint,
    Float,      // DOUBLE PRECISION / FLOAT
    Currency,
    Bcd,        // NUMERIC / DECIMAL
    Boolean,
    Date,
    Time,
    DateTime,
    Memo,       // text blob
    Blob,       // binary blob
    Bytes,
};

enum class FieldAlignment { Left, Right, Center };

// The numbers are fixed: 4, 5 and 6 travel in the change messages between forms.
enum class DatasetState { Inactive = 0, Prepared = 1, Search = 2, Browse = 3, Edit = 4, Insert = 5, Delete = 6 };

// A data set refused an operation for a reason of its own (not the database's): a required field left
// empty, a read-only field written, a post outside edit or insert. The text is the user's message.
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message, const QString& fieldName = {})
        : std::runtime_error(message.toStdString()), m_message(message), m_fieldName(fieldName) {}
    const QString& message() const { return m_message; }
    const QString& fieldName() const { return m_fieldName; } // empty unless one field is the cause

private:
    QString m_message;
    QString m_fieldName;
};

// An operation stopped after its error was already reported to the user (the original platform's
// silent abort): nobody reports it again.
class SilentAbort : public std::runtime_error {
public:
    SilentAbort() : std::runtime_error("operazione interrotta") {}
};

// One column of a data set. Field objects belong to their data set and stay the same objects across
// close and reopen, so controls and documents may keep pointers to them.
class Field {
public:
    Field(AbstractDataset* owner, int index, QString name, FieldType type, int size = 0, int scale = 0);

    AbstractDataset* dataset() const { return m_owner; }
    int index() const { return m_index; }
    const QString& name() const { return m_name; }
    FieldType type() const { return m_type; }
    int size() const { return m_size; }   // characters for strings
    int scale() const { return m_scale; } // decimals for NUMERIC/DECIMAL, precision for floats

    // The value in the data set's current record (null QVariant when the field is NULL).
    QVariant value() const;
    bool isNull() const;
    void setValue(const QVariant& value); // through the data set: it decides whether it may change
    void clear() { setValue(QVariant()); }
    // A value the user typed (a bound control, a grid cell): set as setValue() sets it, except that
    // one that does not convert to the field's type leaves the value as it was and is kept as typed.
    // The field then shows it, and post() refuses the record, naming the field by the label the user
    // typed beside (else its caption), until a value that converts replaces it (typed or set).
    void setTypedValue(const QVariant& value, const QString& label = {});
    // What was typed and did not convert; empty when nothing is pending.
    QString unconvertedText() const;
    // The message that refuses the post while a typed text is pending; empty when none is.
    QString conversionMessage() const;

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    // The text a grid or a document shows: displayFormat (FormatFloat / FormatDateTime form) when set,
    // else the general Italian form; NULL gives an empty text; an S/N boolean field shows its letter.
    // A typed text that did not convert shows as typed.
    QString displayText() const;
    // The same for a value of another record (a grid row, an aggregate).
    QString displayTextOf(const QVariant& value) const;

    // The text a user edits: editFormat for numbers when set, else the display text without
    // thousands separators; dates as dd/MM/yyyy; a typed text that did not convert as typed.
    QString editText() const;
    // The same for a value of another record.
    QString editTextOf(const QVariant& value) const;
    // The caption of the field: displayLabel, else the name.
    QString caption() const { return displayLabel.isEmpty() ? m_name : displayLabel; }

    bool isNumeric() const;
    // An S/N flag or a Boolean field: a check box in the forms and a check in the grids.
    bool isFlag() const { return booleanSN || m_type == FieldType::Boolean; }
    // Whether a value reads as a ticked flag: true for a Boolean, "S" in either case for the rest.
    bool isTicked(const QVariant& value) const;
    bool isBlob() const { return m_type == FieldType::Memo || m_type == FieldType::Blob || m_type == FieldType::Bytes; }

    // Presentation and editing attributes, set by the data set from the schema and by the forms.
    QString displayLabel;
    QString displayFormat;
    QString editFormat;
    FieldAlignment alignment = FieldAlignment::Left;
    int displayWidth = 0;
    bool required = false;
    bool readOnly = false;
    bool computed = false;
    bool upperCase = false;
    bool blankAsNull = false;
    bool booleanSN = false;   // CHAR(1) holding "S"/"N" shown as a check box
    bool visible = true;

private:
    AbstractDataset* m_owner;
    int m_index;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_scale;
};

// The interface every data set offers: the database query (Dataset) and the in-memory one (MemDataset).
// The template engine and the print layer see only this.
//
// Editing follows one state machine for both: edit(), insert() or append() open an edit buffer,
// deleteRecord() marks the current record, post() writes (the subclass's writeRecord) and only then
// returns to browse; a failed post keeps the state and the buffer. cancel() drops the buffer.
class AbstractDataset : public QObject {
    Q_OBJECT
public:
    explicit AbstractDataset(QObject* parent = nullptr) : QObject(parent) {}
    ~AbstractDataset() override;

    DatasetState state() const { return m_state; }
    // Edit, insert or delete: a post or cancel is pending.
    bool isModifying() const;
    // A field was changed since edit() / insert().
    bool isModified() const { return m_modified; }

    virtual void edit();
    virtual void insert(); // a new record before the current one
    virtual void append(); // a new record after the last one
    virtual void deleteRecord(); // marks the current record; post() deletes it
    // A list that may be changed but not grown or shrunk: insert(), append() and deleteRecord()
    // refuse with a DatasetError and the bars' buttons stay disabled; the same for edit() in a list
    // that is only read.
    void setPreventEditing(bool prevent) { m_preventEditing = prevent; }
    bool preventEditing() const { return m_preventEditing; }
    void setPreventInserting(bool prevent) { m_preventInserting = prevent; }
    bool preventInserting() const { return m_preventInserting; }
    void setPreventDeleting(bool prevent) { m_preventDeleting = prevent; }
    bool preventDeleting() const { return m_preventDeleting; }
    virtual void post();
    virtual void cancel();
    // Posts when something changed, cancels an untouched edit or insert; nothing in browse.
    void checkBrowseMode();
    // append(), the values in field order (missing ones stay NULL), post().
    void appendRecord(const QVariantList& values);
    // Asked by every post after beforePost (the post that confirms a delete included): false
    // stops it with SilentAbort, the check having told the user why; the state and the values
    // typed stay.
    using PostCheck = std::function<bool(DatasetState state)>;
    void setPostCheck(PostCheck check) { m_postCheck = std::move(check); }

    // The component name (objectName) is the name documents use: "Aziende.RAGIONESOCIALE".
    QString name() const { return objectName(); }

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Moves while editing post a changed record first (an unchanged one is cancelled). Moving a
    // closed data set throws DatasetError.
    virtual void first();
    virtual void next();
    virtual void prior();
    virtual void last();
    // After next() at the last record (or on an empty set) / after prior() at the first or first().
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return fetchedCount() == 0; }
    // Number of records; a database query fetches them all to answer.
    virtual int recordCount();
    // 0-based number of the current record, -1 when there is none.
    int recNo() const { return m_current; }
    // Where the record being inserted shows among the records (before the current one, or after
    // the last for append()): -1 when none is, and from the moment its post writes it (it is then a
    // stored record).
    int newRecordRow() const;
    // Moves to a 0-based record number, clamped to the records there are.
    void setRecNo(int recNo);
    // Moves by a number of records (negative backwards), stopping at either end.
    void moveBy(int distance);

    // Random access for views, without moving the current record: the records fetched so far
    // (a database query fetches in pages as a view asks for them; open() fetches the first).
    virtual int fetchedCount() const = 0;
    virtual QVariant valueAt(int row, int column) = 0;
    virtual bool canFetchMore() const { return false; }
    // Fetches up to count further records; answers how many came.
    virtual int fetchMore(int count) { Q_UNUSED(count); return 0; }
    void fetchAll();

    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const { return m_fields.at(size_t(index)).get(); }
    // By name without regard to case; nullptr when absent.
    Field* findField(const QString& name) const;
    // As findField, but a missing field throws std::runtime_error naming it.
    Field* fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // Current-record access used by Field: the edit buffer while modifying, else the stored record.
    virtual QVariant fieldValue(int index) const;
    // Only in edit or insert; the value is converted to the field's type (upper case, blank as NULL
    // applied). Throws DatasetError for a read-only field or outside edit/insert.
    virtual void setFieldValue(int index, const QVariant& value);
    // Field::setTypedValue(): as setFieldValue(), but a value that does not convert is kept as typed.
    void setFieldTyped(int index, const QVariant& value, const QString& label);
    // The typed text of a field that did not convert, and the message that refuses the post for it;
    // empty when none.
    QString unconvertedText(int index) const { return m_unconverted.value(index).text; }
    QString conversionMessage(int index) const;

    // Ordering items "NAME=ORDER;DESCENDING ORDER" (descending part optional); the current item is
    // a number from 1, negative for the descending variant, 0 for the data set's own order. An open
    // data set is ordered again at once, keeping the current record.
    void setOrderingItems(const QStringList& items) { m_orderingItems = items; }
    const QStringList& orderingItems() const { return m_orderingItems; }
    void setOrderingItemNo(int itemNo);
    int orderingItemNo() const { return m_orderingItemNo; }
    // "FIELD=n" lines: which item a grid title orders by; else the item named after the field.
    void setOrderingLinks(const QStringList& links) { m_orderingLinks = links; }
    int orderingItemForField(const QString& fieldName) const;
    // The ORDER BY text of the current item ("COGNOME, NOME", "COGNOME DESC"); empty for item 0.
    QString currentOrderBy() const;

    // Search mode: enterSearch() shows the criteria in the bound controls, typed values are stored
    // as texts, post() applies them (the records shown are those that match), cancel() drops all
    // criteria. A text is "starts with" for texts (case ignored), "equals" otherwise; a leading =,
    // <>, >=, <=, > or < chooses the comparison.
    void enterSearch();
    void clearSearch();
    void saveSearch();
    void recallSearch();
    bool hasSearchCriteria() const { return !m_criteria.isEmpty(); }
    // One readable line per criterion: "Cognome inizia per «RO»".
    QStringList searchCriteria() const;
    // Records that the criteria give: typed ones while searching, else the applied ones.
    int searchCount() { return countMatching(isSearching() ? typedCriteria() : m_criteria); }

    // The value converted to what a field of this type stores: QString, int, qint64, double, bool,
    // QDate, QTime, QDateTime, QString for memos, QByteArray for binary. Throws DatasetError when the
    // value cannot be converted.
    static QVariant convertValue(const Field& field, const QVariant& value);

signals:
    void stateChanged(DatasetState state);
    // The current record changed: a move, a reopen, a post or cancel that changed what is shown.
    void scrolled();
    // A field of the edit buffer was set.
    void fieldChanged(Field* field);
    // Records appeared, disappeared or were re-read: views must reload.
    void recordsReset();
    // One stored record changed in place (0-based number).
    void recordChanged(int recNo);
    // Further records were fetched; fetchedCount() is now count.
    void recordsFetched(int count);
    // A new record's buffer is ready: handlers may give it default values.
    void newRecord();
    void beforePost(DatasetState state);
    // A post or a search was refused for the value of one field (the error names it).
    void fieldRefused(Field* field);
    void afterPost(DatasetState state);
    void beforeDelete();
    void afterDelete();

protected:
    // One search criterion as typed into a control.
    struct Criterion {
        QString op;          // =, <>, >=, <=, >, <, or "starts" for texts; empty for no criterion
        QVariant value;      // typed value (upper case text for "starts" and "=" on texts)
        QString text;        // as typed
    };
    // Throws DatasetError for a value the field cannot hold.
    Criterion parseCriterion(int field, const QString& typed) const;
    // Whether a stored value meets a parsed criterion, as the database would compare them.
    bool meets(int field, const QVariant& stored, const Criterion& criterion) const;
    // Applied criteria by field index, as typed.
    const QHash<int, QString>& appliedCriteria() const { return m_criteria; }
    // The fields of criteria in field order.
    static std::vector<int> criteriaFields(const QHash<int, QString>& criteria);
    // The criteria typed into the search buffer.
    QHash<int, QString> typedCriteria() const;
    bool isSearching() const { return m_state == DatasetState::Search; }
    // The current ordering item changed while open: order the records again, keeping the current one.
    virtual void orderingChanged() {}
    // The applied criteria changed while open: show the records that match them.
    virtual void criteriaChanged(bool keepPosition) { Q_UNUSED(keepPosition); }
    virtual int countMatching(const QHash<int, QString>& criteria) = 0;

    // Builds the field list once; later opens must keep the same Field objects.
    Field* addField(const QString& name, FieldType type, int size = 0, int scale = 0);
    void clearFields() { m_fields.clear(); }

    void setState(DatasetState state);
    void requireOpen() const;
    // Makes a record current (clamped; -1 when there are none) and tells the views.
    void setCurrent(int row);
    // After an open or close: at the first record (if any), bof and eof as for first().
    void resetCursor();
    // The stored value of the current record.
    virtual QVariant storedValue(int index) const = 0;
    // Writes the buffer (edit or insert) or removes the current record (delete); on success the subclass
    // updates its records and the current position; on failure it throws and changes nothing.
    virtual void writeRecord(DatasetState state, QVariantList& buffer) = 0;
    // Called by insert()/append() before the buffer is filled; the subclass places its cursor.
    virtual void prepareNewRecord(bool atEnd) { Q_UNUSED(atEnd); }
    // Fills a new record's buffer beyond NULLs (master-link values, defaults). The base emits newRecord().
    virtual void initNewRecord(QVariantList& buffer) { Q_UNUSED(buffer); emit newRecord(); }
    // Refuses a post when a required field is NULL; the message names the field.
    void checkRequired(const QVariantList& buffer) const;
    // Refuses a post while a typed text did not convert; the message names the field.
    void checkConverted() const;
    QVariantList& buffer() { return m_buffer; }
    const QVariantList& buffer() const { return m_buffer; }
    // Drops the edit buffer without a state change (the subclass sets the state).
    void resetBuffer();

private:
    void postBuffer();
    void startNew(bool atEnd);
    struct Unconverted {
        QString text;
        QString label;
    };
    void storeFieldValue(int index, const QVariant& value, const Unconverted* typed);

    std::vector<std::unique_ptr<Field>> m_fields;
    DatasetState m_state = DatasetState::Inactive;
    QStringList m_orderingItems;
    QStringList m_orderingLinks;
    int m_orderingItemNo = 0;
    QHash<int, QString> m_criteria;
    QHash<int, QString> m_savedCriteria;
    QVariantList m_buffer;
    QHash<int, Unconverted> m_unconverted; // typed values of the buffer that did not convert, by field
    PostCheck m_postCheck;
    bool m_modified = false;
    bool m_newAtEnd = false;
    bool m_preventEditing = false;
    bool m_preventInserting = false;
    bool m_preventDeleting = false;
    bool m_writing = false;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
};
