#pragma once

#include "DatasetCommands.h"

#include <QPointer>
#include <QToolBar>

#include "db/DataSource.h"
class QToolButton;

// A tool bar of data-set commands bound to a data source: buttons named after their kind
// ("nbFirst", "ubPost"), enabled by the data set's state, each with its glyph above an Italian
// caption while showCaptions is on. In a window that gives those keys to no command of its own (a
// dialog with a bar of its own) the commands take their function keys, F2 edit to F8 search.
class DataBar : public QToolBar {
    Q_OBJECT
public:
    void setDataSource(DataSource* source);
    DataSource* dataSource() const { return m_source; }

    bool showCaptions() const { return m_showCaptions; }
    void setShowCaptions(bool show);

    QAction* action(DatasetCommands::Command command) const;
    QToolButton* button(DatasetCommands::Command command) const;

protected:
    bool event(QEvent* event) override;

    struct Button {
        DatasetCommands::Command command;
        const char* name; // also names its picture (CommandIcons)
        const char* caption;
    };
    DataBar(const QString& name, std::initializer_list<Button> buttons, QWidget* parent);
    // The caption of a button in the current state; the post button's depends on it.
    virtual QString captionOf(const Button& button) const;
    virtual void runCommand(DatasetCommands::Command command);
    AbstractDataset* dataset() const;

private:
    void updateButtons();
    // Each command its function key, unless the bar's window has a command of its own on that key
    // (the main window's shared actions serve every form it holds).
    void updateKeys();

    std::vector<std::pair<Button, QAction*>> m_buttons;
    QPointer<DataSource> m_source;
    QList<QMetaObject::Connection> m_connections;
    bool m_showCaptions = false;
};
