#pragma once

#include "DataBar.h"

class QMenu;

// Ordering, search, save, clear, recall and count of the bound query. "Ordina" offers the query's
// ordering items (each ascending and descending); "Conta" reports through counted(), the form
// shows the number.
class SearchBar : public DataBar {
    Q_OBJECT
public:
    explicit SearchBar(QWidget* parent = nullptr);

signals:
    void counted(int rows);

protected:
    void runCommand(DatasetCommands::Command command) override;

private:
    void fillOrderMenu();

    QMenu* m_orderMenu;
};
