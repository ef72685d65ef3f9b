#pragma once

#include "TestArchive.h"
#include "db/fb/Error.h"
#include "db/fb/Statement.h"
#include "db/fb/Transaction.h"

#include <QList>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A fresh archive restored from the built files/NEW.GBK, with small helpers to query it.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TestArchive::newGbkAvailable()) << "QV_NEW_GBK does not name the built archive";
        archive = std::make_unique<TestArchive>(TestArchive::Source::NewGbk);
    }

    // Every row of a query (or of a selectable procedure), each as its list of values.
    QList<QVariantList> rows(const QString& sql, const QVariantList& params = {})
    {
        fb::Statement st(archive->transaction(), sql);
        for (int i = 0; i < params.size(); ++i)
            st.setParam(i, params[i]);
        st.execute();
        QList<QVariantList> result;
        while (st.fetch()) {
            QVariantList row;
            for (int c = 0; c < st.columnCount(); ++c)
                row << st.value(c);
            result << row;
        }
        return result;
    }

    // The first column of every row.
    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList result;
        for (const QVariantList& row : rows(sql, params))
            result << row.value(0).toString().trimmed();
        return result;
    }

    // The first value of the first row; a null QVariant when there is no row.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        const QList<QVariantList> all = rows(sql, params);
        return all.isEmpty() ? QVariant() : all.first().value(0);
    }

    // Runs a statement with parameters and commits it.
    void exec(const QString& sql, const QVariantList& params = {})
    {
        {
            fb::Statement st(archive->transaction(), sql);
            for (int i = 0; i < params.size(); ++i)
                st.setParam(i, params[i]);
            st.execute();
        }
        archive->transaction().commit();
    }

    int count(const QString& table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }

    std::unique_ptr<TestArchive> archive;
};
