#pragma once

#include "uFreeReporter.h"

#include <QDateTime>
#include <QVariant>

class AbstractDataset;
class Field;

// A data error of a template (unknown data set, closed data set, unknown tag...): the message is the
// user's.
class TDbReporterException : public std::runtime_error {
public:
    explicit TDbReporterException(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The template engine of documents: binds templates to data sets registered by name.
//
//   dataset.field                       the field in the data set's current record
//   sum|avg|count|min|max(dataset.field) aggregate over what the latest cycle on the data set walked
//   count(dataset.*)                    records the latest cycle on the data set walked
//   version, date, time, now            built-in values
//   for dataset / for dataset.field     once per record / once per run of equal values of the field
//   if condition, func name args        answered by OnCondition and OnFunction
// Other value tags go to OnTag. For the three events true means handled; false, or an unset event
// where an answer is needed, is an error of the template.
//
// Use: set the events; per document ClearDataSets, AddDataSet for each data set, open them,
// RenderToFile. The engine moves the data sets but neither opens nor closes them.
class TDbFreeReporter : public TFreeReporter {
public:
    TDbFreeReporter();
    ~TDbFreeReporter() override;

    // Not owned; they must outlive their registration.
    void AddDataSet(AbstractDataset* dataSet);
    void ClearDataSets();

    std::function<bool(const QString& tag, TagValue& value)> OnTag;
    std::function<bool(const QString& condition, bool& value)> OnCondition;
    std::function<bool(const QString& name, const QString& args, TagValue& value)> OnFunction;

    // The clock of the built-in date, time and now.
    std::function<QDateTime()> Now = [] { return QDateTime::currentDateTime(); };

protected:
    TagValue GetTagValue(const QString& tag) override;
    bool EvaluateCondition(const QString& arg) override;
    TagValue CallFunction(const QString& name, const QString& args) override;
    void StartRun() override;

private:
    // One for tag being walked. A finished cycle stays (inactive) so that aggregates after its end tag
    // read it, until the enclosing cycle's end tag.
    struct TCycleData {
        bool Active = true;
        int Parent = -1;
        AbstractDataset* DataSet = nullptr;
        Field* GroupField = nullptr; // null for a record cycle
        QVariant GroupValue;
        int FirstAggregate = 0;
        int LastAggregate = -1;
        int Count = 0;
    };
    // The running aggregate of one field within one cycle. Sum is invalid until the first summable
    // value; it holds qint64 for integer fields, double otherwise (dates as day numbers).
    struct TAggregates {
        Field* field = nullptr;
        QVariant Sum;
        int Count = 0;
        QVariant Min;
        QVariant Max;
    };

    bool OpenCycle(const QString& arg);
    bool NextCycle();
    TagValue FuncTag(const QString& arg);

    AbstractDataset* FindDataSet(const QString& name) const;
    // The registered data set, which must be open.
    AbstractDataset* OpenDataSet(const QString& name) const;
    bool IsDataSetInCycle(const AbstractDataset* dataSet) const;
    bool EnclosingGroupChanged(int cycle) const;
    void Accumulate(int cycle);
    std::optional<QString> AggregateValue(const QString& tag) const;
    std::optional<QString> FieldValue(const QString& tag) const;
    std::optional<QString> BuiltInValue(const QString& tag) const;

    std::vector<AbstractDataset*> m_dataSets;
    std::vector<TCycleData> m_cycles;
    int m_currentCycle = -1;
    std::vector<TAggregates> m_aggregates;
};
