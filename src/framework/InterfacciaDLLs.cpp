/*
 * Keeps at most one loaded helper library and its CreaEccezione entry point in file-level state.
 * CaricaVarieDLL first unloads any previous library, then tries VARIE.DLL and then libvarie.so in
 * the program folder.
 */
#include "InterfacciaDLLs.h"

#include "core/Paths.h"

#include <QFileInfo>
#include <QLibrary>

#include <memory>

namespace {

std::unique_ptr<QLibrary> g_varie;
TCreaEccezione g_creaEccezione = nullptr;

} // namespace

bool CaricaVarieDLL()
{
    ScaricaVarieDLL();
    for (const char* nome : {"VARIE.DLL", "libvarie.so"}) {
        const QString file = Paths::programFile(QString::fromLatin1(nome));
        if (!QFileInfo(file).isFile())
            continue;
        auto library = std::make_unique<QLibrary>(file);
        if (!library->load())
            continue;
        // A library that loads but lacks CreaEccezione still counts as success and leaves the
        // pointer null.
        g_creaEccezione = reinterpret_cast<TCreaEccezione>(library->resolve("CreaEccezione"));
        g_varie = std::move(library);
        return true;
    }
    return false;
}

void ScaricaVarieDLL()
{
    g_creaEccezione = nullptr;
    if (g_varie) {
        g_varie->unload();
        g_varie.reset();
    }
}

TCreaEccezione CreaEccezione()
{
    return g_creaEccezione;
}
