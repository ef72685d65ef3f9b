#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

// The pixels of an icon's 32-pixel picture: two icons show the same picture when these are equal.
inline QByteArray IconPixels(const QIcon& icon)
{
    const QImage image = icon.pixmap(32, 32).toImage().convertToFormat(QImage::Format_ARGB32);
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes());
}

// Every named thing shows a picture, and two show the same one only when one group of `sameMeaning`
// holds both.
inline void ExpectPicturesOfTheirOwn(const QList<std::pair<QString, QIcon>>& named,
                                     const QList<QStringList>& sameMeaning = {})
{
    const auto meaning = [&sameMeaning](const QString& name) {
        for (const QStringList& group : sameMeaning)
            if (group.contains(name))
                return group.first();
        return name;
    };
    QMap<QByteArray, QString> firstWith;
    for (const auto& [name, icon] : named) {
        if (icon.isNull()) {
            ADD_FAILURE() << name.toStdString() << " shows no picture";
            continue;
        }
        const QByteArray pixels = IconPixels(icon);
        const auto seen = firstWith.constFind(pixels);
        if (seen == firstWith.constEnd())
            firstWith.insert(pixels, name);
        else
            EXPECT_EQ(meaning(*seen).toStdString(), meaning(name).toStdString())
                << name.toStdString() << " shows the picture of " << seen->toStdString();
    }
}
