#pragma once

#include <QToolBox>

class QListWidget;
class QListWidgetItem;

// An Outlook-style bar: one button per page, stacked, and under the open page's button its items as
// large pictures with their captions below, wrapped. A click on an enabled item tells the page's
// and the item's captions. Nothing is selected until the user clicks.
class TOutlookBar : public QToolBox {
    Q_OBJECT
public:
    explicit TOutlookBar(QWidget* parent = nullptr);

    // Removes every page.
    void Clear();
    // The first page added becomes the open page. Answers its index.
    int AddPage(const QString& caption);
    QListWidgetItem* AddItem(int page, const QString& caption, const QIcon& icon, bool enabled);
    QListWidget* Page(int index) const;

signals:
    void ItemClick(const QString& page, const QString& item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Each item takes the page's whole width, its picture centred over its caption.
    void AdattaGriglia(QListWidget* pagina) const;
};
