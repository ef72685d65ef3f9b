/*
 * A tool bar that turns a list of button specs into actions. Each action runs its DatasetCommands
 * command on the bound source's data set, then refreshes every button's enabled state and caption.
 * setDataSource keeps four connections to the source (state, scroll, reset, data set) after
 * dropping the previous ones. Function keys are reassigned each time the bar is shown, measured
 * against the shortcuts of the window's own actions. Subclasses change captions and command
 * handling through captionOf and runCommand.
 */
#include "DataBar.h"

#include "core/CommandIcons.h"
#include "db/DataSource.h"

#include <QEvent>
#include <QToolButton>

#include <algorithm>

using DatasetCommands::Command;

DataBar::DataBar(const QString& name, std::initializer_list<Button> buttons, QWidget* parent) : QToolBar(parent)
{
    setObjectName(name);
    for (const Button& b : buttons) {
        // Text starts empty; setShowCaptions below fills it in.
        QAction* a = addAction(CommandIcons::icon(QLatin1String(b.name)), QString());
        a->setObjectName(QLatin1String(b.name));
        a->setToolTip(QString::fromUtf8(b.caption));
        // The tool button gets the same name as its action, so it can also be found by name.
        widgetForAction(a)->setObjectName(QLatin1String(b.name));
        // Only the command is captured. The data set is looked up when the action fires, so a
        // later setDataSource takes effect without reconnecting.
        connect(a, &QAction::triggered, this, [this, c = b.command] { runCommand(c); });
        m_buttons.emplace_back(b, a);
    }
    setShowCaptions(true);
    updateButtons();
}

bool DataBar::event(QEvent* event)
{
    // Shown again in another window once its form was placed there.
    if (event->type() == QEvent::Show)
        updateKeys();
    return QToolBar::event(event);
}

void DataBar::updateKeys()
{
    const QList<QAction*> proprie = window()->actions();
    for (auto& [b, a] : m_buttons) {
        const QKeySequence key = DatasetCommands::key(b.command);
        // For example, when the window's own action holds F5, the Post button gets no shortcut and
        // the others keep theirs. This keeps two actions of one window off the same key.
        const bool presa = std::any_of(proprie.begin(), proprie.end(), [&key](const QAction* o) { return o->shortcut() == key; });
        a->setShortcut(presa ? QKeySequence() : key);
    }
}

void DataBar::setDataSource(DataSource* source)
{
    // The old source's signals are cut first, so it no longer updates this bar.
    for (const auto& c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &DataSource::stateChanged, this, &DataBar::updateButtons)
                      << connect(source, &DataSource::scrolled, this, &DataBar::updateButtons)
                      << connect(source, &DataSource::recordsReset, this, &DataBar::updateButtons)
                      << connect(source, &DataSource::datasetChanged, this, &DataBar::updateButtons);
    }
    updateButtons();
}

AbstractDataset* DataBar::dataset() const
{
    // m_source is a QPointer, so a destroyed source reads as null. isEnabled then disables every
    // button.
    return m_source ? m_source->dataset() : nullptr;
}

void DataBar::setShowCaptions(bool show)
{
    m_showCaptions = show;
    setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    // Hiding captions clears the text rather than keeping it, matching the icon-only style.
    for (auto& [b, a] : m_buttons)
        a->setText(show ? captionOf(b) : QString());
}

QString DataBar::captionOf(const Button& button) const
{
    return QString::fromUtf8(button.caption);
}

QAction* DataBar::action(Command command) const
{
    for (const auto& [b, a] : m_buttons)
        if (b.command == command)
            return a;
    return nullptr;
}

QToolButton* DataBar::button(Command command) const
{
    QAction* a = action(command);
    // Null when the bar has no button for the command.
    return a ? qobject_cast<QToolButton*>(widgetForAction(a)) : nullptr;
}

void DataBar::runCommand(Command command)
{
    DatasetCommands::run(command, dataset());
    // Buttons are re-evaluated after every command, whether or not the source signals a change.
    updateButtons();
}

void DataBar::updateButtons()
{
    for (auto& [b, a] : m_buttons) {
        a->setEnabled(DatasetCommands::isEnabled(b.command, dataset()));
        // Captions that depend on the state follow it.
        if (m_showCaptions)
            a->setText(captionOf(b));
    }
}
