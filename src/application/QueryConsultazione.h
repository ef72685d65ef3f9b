#pragma once

#include "db/Dataset.h"

// A query that is only looked at: it refuses editing, inserting and deleting, so the bars and
// F2-F4 bound to it offer none of them.
class TQueryConsultazione : public Dataset {
    Q_OBJECT
public:
    explicit TQueryConsultazione(QObject* parent = nullptr) : Dataset(parent)
    {
        setPreventEditing(true);
        setPreventInserting(true);
        setPreventDeleting(true);
    }
};
