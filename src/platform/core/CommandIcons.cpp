#include "CommandIcons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace CommandIcons {

namespace {

// A command's picture read from the resources when first drawn: the menus made at start-up hold
// some two hundred commands, of which a screen shows few, and reading a picture decodes it.
class PicturesOnDemand : public QIconEngine {
public:
    explicit PicturesOnDemand(QList<QPair<QString, QSize>> files) : m_files(std::move(files)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        loaded().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return loaded().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return loaded().availableSizes(mode, state);
    }
    bool isNull() override { return m_files.isEmpty(); }
    QString key() const override { return QStringLiteral("CommandIcons"); }
    QIconEngine* clone() const override { return new PicturesOnDemand(*this); }

private:
    const QIcon& loaded()
    {
        if (m_icon.isNull())
            for (const auto& [file, size] : std::as_const(m_files))
                m_icon.addFile(file, size);
        return m_icon;
    }

    QList<QPair<QString, QSize>> m_files;
    QIcon m_icon;
};

} // namespace

QIcon icon(const QString& name)
{
    // Made once per name: every form's bars ask for the same pictures as they open. The pictures
    // live in the resources, so they cannot change while the program runs; kept to the end (no
    // picture outlives the application object).
    static auto* made = new QHash<QString, QIcon>;
    if (const auto found = made->constFind(name); found != made->constEnd())
        return *found;
    // Drawn for these sizes (the larger one for a control that shows it); others are scaled from the
    // nearest.
    QList<QPair<QString, QSize>> files;
    for (const int size : {16, 32, 128}) {
        const QString file = QStringLiteral(":/icons/%1/%2.png").arg(size).arg(name);
        if (QFile::exists(file))
            files.append({file, QSize(size, size)});
    }
    const QIcon result = files.isEmpty() ? QIcon() : QIcon(new PicturesOnDemand(std::move(files)));
    made->insert(name, result);
    return result;
}

} // namespace CommandIcons
