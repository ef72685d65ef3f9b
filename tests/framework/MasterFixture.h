#pragma once

#include "Balloon.h"
#include "TestArchive.h"
#include "core/Paths.h"
#include "core/ScriptedUi.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// A main window started on a program folder of its own whose Opzioni.INI names a throw-away
// archive restored from files/NEW.GBK.
template <class TMaster>
class MasterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!TestArchive::newGbkAvailable())
            GTEST_SKIP() << "files/NEW.GBK has not been built";
        archive = std::make_unique<TestArchive>(TestArchive::Source::NewGbk);
        cartellaPrecedente = Paths::programDir();
        Paths::setProgramDir(programma.path());
    }
    void TearDown() override
    {
        master.reset();
        if (!cartellaPrecedente.isNull())
            Paths::setProgramDir(cartellaPrecedente);
    }

    QString fileOpzioni() const { return programma.filePath(QStringLiteral("Opzioni.INI")); }
    // Opzioni.INI with the archive's path and the given further lines.
    void scriviOpzioni(const QString& righe = {}, const QString& percorso = {})
    {
        QFile file(fileOpzioni());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[DATABASE]\nPATH=%1\n%2").arg(percorso.isEmpty() ? archive->path() : percorso, righe).toUtf8());
    }
    QByteArray opzioni() const
    {
        QFile file(fileOpzioni());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Created in two phases and shown: the first show connects.
    TMaster& avvia()
    {
        master = std::make_unique<TMaster>();
        master->FormCreate();
        master->show();
        return *master;
    }
    // A start whose connection failed shows its connection-error dialog once the window is on the
    // screen: true once Shown says it was.
    static bool attendiDialogo(const std::function<bool()>& shown) { return QTest::qWaitFor(shown, 5000); }

    // The window mode the forms opened from now on take, as the user options set it.
    void ImpostaModalita(int modalita)
    {
        auto parametri = master->GetParametri();
        parametri.ModalitaFinestre = std::uint8_t(modalita);
        master->SetParametri(parametri);
    }

    TBalloonControl& balloon(const char* nome) { return *master->template findChild<TBalloonControl*>(QString::fromLatin1(nome)); }
    QString testo(const char* balloonControl) { return balloon(balloonControl).Text().join(QLatin1Char('\n')); }
    // The balloons shown so far with this title.
    int mostrati(const QString& titolo) const
    {
        int n = 0;
        for (const TBalloon* b : master->template findChildren<TBalloon*>())
            for (const QLabel* l : b->template findChildren<QLabel*>())
                n += l->text() == titolo;
        return n;
    }
    QString pannello(const char* nome) const
    {
        return master->template findChild<QLabel*>(QString::fromLatin1(nome))->text();
    }

    ScriptedUi ui;
    QTemporaryDir programma;
    std::unique_ptr<TestArchive> archive;
    std::unique_ptr<TMaster> master;
    QString cartellaPrecedente;
};
