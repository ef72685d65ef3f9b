#pragma once

#include "DataBar.h"

// Edit, insert, delete, post, cancel and the three refreshes. The post button reads "Conferma"
// while searching and "Cancella" while a delete waits for it, else "Salva".
class UpdateBar : public DataBar {
    Q_OBJECT
public:
    explicit UpdateBar(QWidget* parent = nullptr);

protected:
    QString captionOf(const Button& button) const override;
};
