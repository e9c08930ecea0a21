/*
 * Finds the help document of a function code in the program's HELP folder and opens it with the
 * desktop's opener; a failed start is shown as an installation error.
 */
#include "core/forms/Ajuda.h"

#include "core/forms/Erros.h"
#include "platform/Aplicacao.h"
#include "platform/Processos.h"

#include <QDir>
#include <QFileInfo>

namespace zq {

QString DocumentoAjuda(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return {};
    const QString help = localizaArquivo(pastaPrograma(), QStringLiteral("HELP"));
    if (help.isEmpty() || !QFileInfo(help).isDir())
        return {};
    // A folder holding no files at all, hidden and system ones counted, gives no document before
    // any name is tried.
    if (QDir(help).entryList(QDir::Files | QDir::Hidden | QDir::System).isEmpty())
        return {};
    // The order of the extensions decides which document is returned: with both ABC.TXT and
    // ABC.PDF present, ABC.TXT wins.
    for (const char *ext : {".DOC", ".TXT", ".PDF", ".CHM"}) {
        const QString doc = localizaArquivo(help, c + QLatin1String(ext));
        if (!doc.isEmpty() && QFileInfo(doc).isFile())
            return doc;
    }
    return {};
}

void MostraAjuda(const QString &codigo)
{
    const QString doc = DocumentoAjuda(codigo);
    if (doc.isEmpty())
        return;
    if (!AbreDocumento(doc))
        MostraErro(ErroExecucao(53, QStringLiteral("Não foi possível abrir ") + doc, QStringLiteral("MostraAjuda")),
                   QStringLiteral("Erro na Instalação do Aplicativo"));
}

}   // namespace zq
