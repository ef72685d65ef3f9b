#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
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

    QString asString() const;
    double asFloat() const;
    qint64 asInteger() const;
    // The text a grid or a document shows: displayFormat (FormatFloat / FormatDateTime form) when set,
    // else the general Italian form; NULL gives an empty text; an S/N boolean field shows its letter.
    QString displayText() const;

    bool isNumeric() const;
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
class AbstractDataset : public QObject {
    Q_OBJECT
public:
    explicit AbstractDataset(QObject* parent = nullptr) : QObject(parent) {}
    ~AbstractDataset() override;

    // The component name (objectName) is the name documents use: "Aziende.RAGIONESOCIALE".
    QString name() const { return objectName(); }

    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;
    virtual bool eof() const = 0;
    virtual bool bof() const = 0;
    virtual bool isEmpty() const = 0;
    // Number of records; a database query may have to fetch them all to answer.
    virtual int recordCount() = 0;
    // 0-based number of the current record, -1 when there is none.
    virtual int recNo() const = 0;

    int fieldCount() const { return int(m_fields.size()); }
    Field* field(int index) const { return m_fields.at(size_t(index)).get(); }
    // By name without regard to case; nullptr when absent.
    Field* findField(const QString& name) const;
    // As findField, but a missing field throws std::runtime_error naming it.
    Field* fieldByName(const QString& name) const;
    QStringList fieldNames() const;

    // Current-record access used by Field.
    virtual QVariant fieldValue(int index) const = 0;
    virtual void setFieldValue(int index, const QVariant& value) = 0;

protected:
    // Builds the field list once; later opens must keep the same Field objects.
    Field* addField(const QString& name, FieldType type, int size = 0, int scale = 0);
    void clearFields() { m_fields.clear(); }

private:
    std::vector<std::unique_ptr<Field>> m_fields;
};
