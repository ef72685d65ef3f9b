#pragma once

#include "db/Dataset.h"

// A query that is only looked at: editing, inserting and deleting do nothing, whatever asks.
class TQueryConsultazione : public Dataset {
    Q_OBJECT
public:
    using Dataset::Dataset;

    void edit() override {}
    void insert() override {}
    void append() override {}
    void deleteRecord() override {}
};
