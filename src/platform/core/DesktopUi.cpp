#include "DesktopUi.h"

#include "Formats.h"
#include "OnScreen.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace {

struct ButtonText {
    UiButton button;
    const char* text;
    QMessageBox::ButtonRole role;
};

const ButtonText kButtons[] = {
    {UiButton::Yes, "&Sì", QMessageBox::YesRole},
    {UiButton::YesToAll, "Sì a &tutti", QMessageBox::YesRole},
    {UiButton::No, "&No", QMessageBox::NoRole},
    {UiButton::NoToAll, "N&o a tutti", QMessageBox::NoRole},
    {UiButton::Ok, "OK", QMessageBox::AcceptRole},
    {UiButton::All, "T&utti", QMessageBox::AcceptRole},
    {UiButton::Abort, "&Interrompi", QMessageBox::RejectRole},
    {UiButton::Retry, "&Riprova", QMessageBox::AcceptRole},
    {UiButton::Ignore, "I&gnora", QMessageBox::AcceptRole},
    {UiButton::Cancel, "Annulla", QMessageBox::RejectRole},
};

QString defaultCaption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QStringLiteral("Informazione");
    case MessageKind::Warning: return QStringLiteral("Avviso");
    case MessageKind::Error: return QStringLiteral("Errore");
    case MessageKind::Confirmation: return QStringLiteral("Conferma");
    }
    return QString();
}

QMessageBox::Icon icon(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

bool staysOnTop(const QWidget* window)
{
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// A window that serves another (a tool window, a pop-up, one that stays on top, like the records
// clipboard): what is asked while it is active belongs to the window it serves.
bool serves(const QWidget* window)
{
    const Qt::WindowType type = window->windowType();
    return type == Qt::Tool || type == Qt::Popup || type == Qt::ToolTip || staysOnTop(window);
}

// Beside its caption a window manager's title bar has an icon and three buttons.
constexpr int TitleBarControls = 112;

// Keeps a dialog at least as wide as its caption and its controls, as its layout changes (the
// print dialog's "Opzioni >>"): a smallest width set once would stop the layout from widening it,
// and would let the window manager lay it out narrower than its controls.
class FitWidth : public QObject {
public:
    static constexpr const char* Name = "qv_larghezza";

    FitWidth(QWidget& dialog, int caption) : QObject(&dialog), caption_(caption)
    {
        setObjectName(QLatin1String(Name));
        dialog.installEventFilter(this);
        apply(dialog);
    }
    static void apply(QWidget& dialog)
    {
        if (auto* fit = dialog.findChild<FitWidth*>(QLatin1String(Name), Qt::FindDirectChildrenOnly)) {
            const int width = std::max(fit->caption_, dialog.minimumSizeHint().width());
            dialog.setMinimumWidth(width);
            if (dialog.width() < width)
                dialog.resize(width, dialog.height());
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            QTimer::singleShot(0, this, [this] { apply(*static_cast<QWidget*>(parent())); });
        return QObject::eventFilter(watched, event);
    }

private:
    int caption_;
};

// Wide enough for its whole caption, which the window manager would otherwise cut.
void fitCaption(QWidget& dialog)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int width = QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + TitleBarControls;
    // A layout that sets the dialog's smallest and largest size (the input box's, made when its
    // size is first asked) would undo it.
    dialog.sizeHint();
    if (QLayout* layout = dialog.layout(); layout && layout->sizeConstraint() == QLayout::SetMinAndMaxSize)
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
    if (!dialog.findChild<FitWidth*>(QLatin1String(FitWidth::Name), Qt::FindDirectChildrenOnly))
        new FitWidth(dialog, std::max(dialog.minimumWidth(), width));
}

// A control the user types into.
bool isField(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(w))
        return !memo->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return !text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return !spin->isReadOnly();
    return qobject_cast<const QComboBox*>(w);
}

// Each time the dialog shows it asks for the keys: a window manager may leave a new window
// behind the active one, and what the user types would go nowhere. Once activated it has the frame
// the window manager gave it, which was only guessed before it showed: it is made whole on the
// screen again with it.
class ActivateOnShow : public QObject {
public:
    static constexpr const char* Name = "ActivateOnShow";

    explicit ActivateOnShow(QWidget& dialog) : QObject(&dialog)
    {
        setObjectName(QLatin1String(Name));
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != parent())
            return false;
        auto* dialog = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show) {
            framed_ = false;
            dialog->raise();
            dialog->activateWindow();
        } else if (event->type() == QEvent::WindowActivate && !framed_) {
            framed_ = true;
            fitOnScreen(*dialog, nullptr);
            if (const QRect r = keptOnScreen(dialog->frameGeometry()); r != dialog->frameGeometry())
                dialog->move(r.topLeft());
        }
        return false;
    }

private:
    bool framed_ = false;
};

// A text taller than the screen's half scrolls inside the box, whose buttons then stay on the
// screen: Qt makes a message box as tall as its whole text.
void scrollLongText(QMessageBox& box)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    const int index = label && grid ? grid->indexOf(label) : -1;
    if (index < 0)
        return;
    const QWidget* parent = box.parentWidget();
    const QRect area = availableScreenArea(parent ? parent->frameGeometry().center() : QCursor::pos());
    // Wider than Qt's own limit for a short text, so that Qt wraps the text.
    const int width = std::min(area.width() / 2, 500) + 1;
    const int height = area.height() / 2;
    label->setWordWrap(true);
    if (label->heightForWidth(width) <= height)
        return;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto* scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("scrollTesto"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(label);
    scroll->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    scroll->setMinimumSize(width + scroll->verticalScrollBar()->sizeHint().width(), height);
    grid->addWidget(scroll, row, column, rows, columns);
}

} // namespace

QWidget* DesktopUi::dialogParent()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* window = QApplication::activeWindow();
    while (window && serves(window) && window->parentWidget())
        window = window->parentWidget()->window();
    if (window && !serves(window))
        return window;
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto main = std::find_if(windows.begin(), windows.end(),
                                   [](const QWidget* w) { return w->isVisible() && w->inherits("QMainWindow"); });
    return main != windows.end() ? *main : window;
}

bool DesktopUi::focusFirstField(QWidget& window)
{
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && w->isVisibleTo(&window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy() && isField(w)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

void DesktopUi::prepare(QWidget& dialog, QWidget* parent)
{
    // Above every window of ours that stays on top, which would otherwise hide it: the program
    // would look frozen behind a question nobody sees.
    const QWidgetList windows = QApplication::topLevelWidgets();
    if (std::any_of(windows.begin(), windows.end(), [&dialog](const QWidget* w) {
            return w != &dialog && w->isVisible() && w->windowType() != Qt::ToolTip && staysOnTop(w);
        }))
        dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
    fitCaption(dialog);
    QWidget* over = dialog.parentWidget() ? dialog.parentWidget()->window() : parent;
    // A size the dialog set itself (the preview's room for a page) stays within the screen: its
    // bottom, with its buttons, would be out of reach. Qt sizes the others to their contents.
    const bool sized = dialog.testAttribute(Qt::WA_Resized);
    if (sized)
        fitOnScreen(dialog, over);
    // The cursor in the first field, unless the dialog chose its control itself: left to the
    // window system, the first control of the chain (often a button) would take the keys.
    if (!dialog.focusWidget())
        focusFirstField(dialog);
    if (!dialog.findChild<QObject*>(QLatin1String(ActivateOnShow::Name), Qt::FindDirectChildrenOnly))
        new ActivateOnShow(dialog);
    // Centred on the window it belongs to, whole on the screen with its frame. Qt centres a dialog
    // made with a parent as it shows, at the size its contents then give it, but lets one as tall as
    // the screen pass its bottom edge by its frame; one made without a parent it centres on the screen.
    if (!over || (dialog.parentWidget() && !sized))
        return;
    if (!dialog.parentWidget()) {
        dialog.winId();
        if (QWindow* handle = dialog.windowHandle(); handle && over->windowHandle())
            handle->setTransientParent(over->windowHandle());
    }
    QRect r(QPoint(), (sized ? dialog.size() : dialog.sizeHint()) + frameSize(dialog, over));
    r.moveCenter(over->frameGeometry().center());
    dialog.move(keptOnScreen(r).topLeft());
}

namespace {

// The file list's size, kind and date as an Italian reads them: Qt writes them in the machine's
// locale (English month names in the C locale) and its Italian catalogue has no kinds.
class ColonneFileItaliane : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
        case 1: return info.isDir() ? QString() : QLocale(QLocale::Italian, QLocale::Italy).formattedDataSize(info.size());
        case 2: return info.isDir() ? QStringLiteral("Cartella") : QStringLiteral("File %1").arg(info.suffix().toUpper()).trimmed();
        case 3: return Formats::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), files->lastModified(source));
        default: return QIdentityProxyModel::data(index, role);
        }
    }
};

// The room a view's cell gives its text: the style's margin either side.
int cellMargins(const QAbstractItemView& view)
{
    return 2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
}

const char* const PreparedProperty = "qv_preparato";

// Its columns in Italian and wide enough for the side list and the file list.
void sizeFileDialog(QFileDialog& dialog)
{
    dialog.setProperty(PreparedProperty, true);
    dialog.setProxyModel(new ColonneFileItaliane(&dialog));
    int wanted = 0;
    // The side list's entries whole ("Computer", the user's folders).
    if (auto* places = dialog.findChild<QListView*>(QStringLiteral("sidebar"))) {
        const int entries = places->sizeHintForColumn(0) + 2 * places->frameWidth() + places->verticalScrollBar()->sizeHint().width();
        places->setMinimumWidth(std::max(places->minimumWidth(), entries));
        wanted += places->minimumWidth();
    }
    // Qt gives the list's columns the room of its English titles ("Size"): "Dimensione" needs more,
    // and a date of the last column its digits.
    if (auto* elenco = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* titoli = elenco->header();
        for (int c : {0, 1, 2, 3})
            titoli->resizeSection(c, std::max(titoli->sectionSize(c), titoli->sectionSizeHint(c)));
        const QString date = Formats::formatDateTime(QStringLiteral("dd/mm/yyyy hh:nn"), QDateTime(QDate(2000, 12, 28), QTime(20, 58)));
        titoli->resizeSection(3, std::max(titoli->sectionSize(3), elenco->fontMetrics().horizontalAdvance(date) + cellMargins(*elenco)));
        wanted += titoli->length() + 2 * elenco->frameWidth() + elenco->verticalScrollBar()->sizeHint().width();
    }
    // Wide enough for both beside each other, within its margins and the splitter's handle.
    const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
    wanted += margins.left() + margins.right() + 2 * dialog.style()->pixelMetric(QStyle::PM_SplitterWidth);
    const QSize size = dialog.sizeHint();
    dialog.resize(std::max(size.width(), wanted), size.height());
}

void prepareFileDialog(QFileDialog& dialog)
{
    sizeFileDialog(dialog);
    DesktopUi::prepare(dialog, dialog.parentWidget());
}

// The file dialogs Qt opens on its own (the print dialog's "..."), laid out as the program's are.
// Only sized as they show: a change of their window's flags then would hide them.
class PreparaDialoghiFile : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* dialog = qobject_cast<QFileDialog*>(watched); dialog && !dialog->property(PreparedProperty).toBool())
                sizeFileDialog(*dialog);
        return false;
    }
};

QString fileDialog(const QString& caption, const QString& start, const QString& filter, QFileDialog::FileMode mode,
                   QFileDialog::AcceptMode accept)
{
    QFileDialog dialog(DesktopUi::dialogParent(), caption, start, filter);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

namespace {

// The texts of Qt's own dialogs that its Italian catalogue lacks.
class TestiQtMancanti : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation, int n) const override
    {
        Q_UNUSED(disambiguation);
        Q_UNUSED(n);
        if (qstrcmp(context, "QPrintSettingsOutput") == 0 && qstrcmp(sourceText, "Pages") == 0)
            return QStringLiteral("Pagine");
        return {};
    }
};

} // namespace

bool DesktopUi::installItalianQtTexts()
{
    // Only widgets take the default locale: values are read and written by Formats' own rules.
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    QCoreApplication::instance()->installEventFilter(new PreparaDialoghiFile(QCoreApplication::instance()));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* texts = new QTranslator(QCoreApplication::instance());
    if (!texts->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        qWarning("Traduzioni italiane di Qt non trovate in %s", qPrintable(folder));
        delete texts;
        return false;
    }
    QCoreApplication::installTranslator(texts);
    QCoreApplication::installTranslator(new TestiQtMancanti(QCoreApplication::instance()));
    return true;
}

UiButton DesktopUi::message(const QString& text, const QString& caption, MessageKind kind, UiButtons buttons,
                            UiButton defaultButton)
{
    QMessageBox box(icon(kind), caption.isEmpty() ? defaultCaption(kind) : caption, text, QMessageBox::NoButton,
                    dialogParent());
    if (buttons == UiButtons())
        buttons = UiButton::Ok;
    QList<std::pair<QAbstractButton*, UiButton>> added;
    for (const ButtonText& b : kButtons) {
        if (!buttons.testFlag(b.button))
            continue;
        QPushButton* push = box.addButton(QString::fromUtf8(b.text), b.role);
        added.append({push, b.button});
        if (b.button == defaultButton)
            box.setDefaultButton(push);
        if (b.button == UiButton::Cancel || (b.button == UiButton::No && !buttons.testFlag(UiButton::Cancel)))
            box.setEscapeButton(push);
    }
    scrollLongText(box);
    prepare(box, box.parentWidget());
    box.exec();
    for (const auto& [push, button] : added) {
        if (box.clickedButton() == push)
            return button;
    }
    return buttons.testFlag(UiButton::Cancel) ? UiButton::Cancel : UiButton::None;
}

bool DesktopUi::inputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    prepare(dialog, dialog.parentWidget());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

QString DesktopUi::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return fileDialog(caption, folder, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
}

QString DesktopUi::saveFileName(const QString& caption, const QString& fileName, const QString& filter,
                                const QString& defaultSuffix)
{
    // The suffix is added by the dialog itself, so its overwrite question names the real file.
    QFileDialog dialog(dialogParent(), caption, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    prepareFileDialog(dialog);
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().constFirst()
                                                                                   : QString();
}

QString DesktopUi::folderName(const QString& caption, const QString& folder)
{
    return fileDialog(caption, folder, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
}

int DesktopUi::execDialog(QDialog& dialog)
{
    // Qt lays its own dialogs out narrower than the choices they list ("Stampa su file (PDF)"),
    // which it fills as they show.
    if (dialog.metaObject()->className()[0] == 'Q')
        QTimer::singleShot(0, &dialog, [&dialog] {
            for (QComboBox* choice : dialog.findChildren<QComboBox*>())
                choice->setMinimumWidth(std::max(choice->minimumWidth(), choice->sizeHint().width()));
            FitWidth::apply(dialog);
            dialog.resize(dialog.size().expandedTo(dialog.minimumSizeHint()));
        });
    prepare(dialog, dialogParent());
    return dialog.exec();
}

void DesktopUi::printPreview(QDialog& preview)
{
    prepare(preview, dialogParent());
    preview.exec();
}

void DesktopUi::prepareModal(QWidget& window)
{
    prepare(window, dialogParent());
}

bool DesktopUi::openUrl(const QUrl& url, const QString& failure)
{
    // Qt's open only says that the desktop's launcher started; the launcher's exit status says
    // whether the desktop had a program for it (xdg-open waits for the program on some desktops,
    // so it is not waited for).
    const QString launcher = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (launcher.isEmpty())
        return QDesktopServices::openUrl(url);
    auto* process = new QProcess(QCoreApplication::instance());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // The desktop's program may take seconds to show: the pointer says it is coming, until the
    // launcher ends or for a while at most.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    auto* attesa = new QTimer(process);
    attesa->setSingleShot(true);
    QObject::connect(attesa, &QTimer::timeout, [] { QApplication::restoreOverrideCursor(); });
    attesa->start(LaunchWaitMs);
    QObject::connect(process, &QProcess::finished, process, [process, attesa, failure](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        if (attesa->isActive()) {
            attesa->stop();
            QApplication::restoreOverrideCursor();
        }
        // Only its own answer: one ended by the program's end says nothing.
        if (status == QProcess::NormalExit && code != 0)
            UiServices::instance().error(failure);
    });
    process->start(launcher, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
    if (process->waitForStarted())
        return true;
    QApplication::restoreOverrideCursor();
    delete process;
    return false;
}

bool DesktopUi::startProgram(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

void DesktopUi::beep()
{
    QApplication::beep();
}

void DesktopUi::setHourglass(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}
